/*
 * Tests TestServerRoutes, which loads JSON fixture folders and installs routes on a FakeServer,
 * and also tests the standalone test-server program. Each routes test follows the same order:
 * loadFixtures, then setUploadsFolder where needed, then install, then requests through
 * QNetworkAccessManager, mostly via getJson. The cases cover unknown calls, head images served at
 * the server's own address, fixture loading and naming a broken file, photo upload checks and
 * storage, and hiding tokens and credentials in logged targets. The program test starts the
 * executable, reads its address from the first output line, and checks its log and its exit on two
 * signals.
 */
#include "testserver/TestServerRoutes.h"

#include "JsonGet.h"
#include "services/UploadImage.h"
#include "support/FakeServer.h"
#include "support/TestFiles.h"
#include "support/TestPaths.h"
#include "support/WaitUntil.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

namespace {

TEST(TestServerRoutes, UnknownCallsFailAndTheFeedbackFormIsAnsweredAsAWebPage)
{
    TestServerRoutes routes;
    QString error;
    ASSERT_TRUE(routes.loadFixtures(TestServerRoutes::defaultFixturesDir(), &error)) << qPrintable(error);
    FakeServer server;
    routes.install(server);
    QNetworkAccessManager manager;

    const QJsonObject unknownReply{{"Success", 0}, {"Data", QJsonValue::Null}, {"ErrMsg", "unknown action"}};
    // Unknown controllers, unknown actions and a path with an extra id segment all get the same
    // JSON failure reply. getJson also requires that reply to have status 200.
    for (const char *path :
         {"/api/t/KX_Users/NoSuchAction", "/api/t/NoSuchController/Login", "/api/t/NoSuchController/Get/7"})
        EXPECT_EQ(getJson(manager, server.baseUrl() + path), unknownReply) << path;

    // The feedback post is answered with a text/html Content-Type, but the body still parses as
    // JSON with Success 1.
    QNetworkRequest request(QUrl(server.baseUrl() + "/api/t/KX_Advices/GiveAdvice"));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    const std::unique_ptr<QNetworkReply> reply(manager.post(request, R"({"1":"B","2":"A"})"));
    ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); }));
    EXPECT_EQ(reply->header(QNetworkRequest::ContentTypeHeader).toString(), "text/html");
    EXPECT_EQ(QJsonDocument::fromJson(reply->readAll()).object()["Success"], 1);
}

// The fixture players' head images come from the server the app talks to, so they load wherever it runs.
TEST(TestServerRoutes, HeadImagesAreServedAtTheServersOwnAddress)
{
    TestServerRoutes routes;
    ASSERT_TRUE(routes.loadFixtures(TestServerRoutes::defaultFixturesDir()));
    FakeServer server;
    routes.install(server);
    QNetworkAccessManager manager;

    // The address comes from Data.User.HeadImgUrl in the login-info fixture.
    const QString head = getJson(manager, server.baseUrl() + "/api/t/KX_Users/GetLoginInfoByUserId")["Data"]
                             .toObject()["User"]
                             .toObject()["HeadImgUrl"]
                             .toString();
    // The URL is built from the running server's base URL, so it includes the port that was
    // actually chosen.
    ASSERT_EQ(head, server.baseUrl() + "/heads/10001.png");
    const auto get = [&](const QString &url) {
        std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(QUrl(url))));
        EXPECT_TRUE(waitUntil([&] { return reply->isFinished(); }));
        return reply;
    };
    const auto image = get(head);
    EXPECT_EQ(image->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    EXPECT_EQ(image->header(QNetworkRequest::ContentTypeHeader).toString(), "image/png");
    EXPECT_FALSE(QImage::fromData(image->readAll(), "PNG").isNull());

    // Nothing outside the image folder, nor a head that is not there.
    for (const char *path :
         {"/heads/99999.png", "/heads/..%2F..%2Ffixtures%2FKX_Users%2FLogin.json", "/heads/x.json"})
        EXPECT_EQ(get(server.baseUrl() + path)->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                  404)
            << path;
}

TEST(TestServerRoutes, LoadsAnyFixtureFolderAndNamesABrokenFile)
{
    QTemporaryDir fixtures;
    ASSERT_TRUE(QDir(fixtures.path()).mkpath("KX_Game"));
    // A file inside a folder becomes a route: KX_Game/List.json answers /api/t/KX_Game/List, with
    // the file's content as Data.
    writeFile(fixtures.filePath("KX_Game/List.json"), R"([{"GameId": 7}])");
    // A top-level file is not inside a controller folder, so loadFixtures ignores it and its
    // content never has to parse.
    writeFile(fixtures.filePath("stray.json"), "not a fixture and never read");

    TestServerRoutes routes;
    ASSERT_TRUE(routes.loadFixtures(fixtures.path()));
    FakeServer server;
    routes.install(server);
    QNetworkAccessManager manager;
    EXPECT_EQ(getJson(manager, server.baseUrl() + "/api/t/KX_Game/List")["Data"],
              QJsonValue(QJsonArray{QJsonObject{{"GameId", 7}}}));
    // Without their files the world's lists are empty, not missing.
    EXPECT_EQ(getJson(manager, server.baseUrl() + "/api/t/KX_Games/MyJoinedGames")["Data"],
              QJsonValue(QJsonArray()));

    // A truncated file makes a fresh loadFixtures fail, and the error names the file by its path
    // relative to the fixture folder.
    writeFile(fixtures.filePath("KX_Game/Broken.json"), "{\"GameId\": ");
    QString error;
    EXPECT_FALSE(TestServerRoutes().loadFixtures(fixtures.path(), &error));
    EXPECT_TRUE(error.contains("KX_Game/Broken.json")) << qPrintable(error);
}

// A form as the app sends it: a text field, then the image part.
QByteArray photoForm(const QByteArray &boundary, const QByteArray &fieldName, const QByteArray &image)
{
    // Builds a text field "title", then a file part whose field name and image bytes vary per
    // case. The closing delimiter "--boundary--" has no trailing CRLF.
    return "--" + boundary +
           "\r\nContent-Disposition: form-data; name=\"title\"\r\n\r\nIOS\xe4\xb8\x8a\r\n--" + boundary +
           "\r\nContent-Disposition: form-data; name=\"" + fieldName +
           "\"; filename=\"x1234.png\"\r\nContent-Type: image/jpeg\r\n\r\n" + image + "\r\n--" + boundary +
           "--";
}

TEST(TestServerRoutes, SchoolPhotosAreCheckedStoredAndRecorded)
{
    QTemporaryDir folder;
    TestServerRoutes routes;
    ASSERT_TRUE(routes.loadFixtures(TestServerRoutes::defaultFixturesDir()));
    routes.setUploadsFolder(folder.path());
    FakeServer server;
    routes.install(server);
    QNetworkAccessManager manager;
    // startRunForSchool returns the school run that photos must belong to. StartRun gives a free
    // run, which is used below as one that must be refused.
    const QString runId =
        getJson(manager, server.baseUrl() +
                             "/api/t/KX_Runs/startRunForSchool?Lat=22.54&Lng=113.955&IsSchool=1")["Data"]
            .toObject()["RunId"]
            .toString();
    ASSERT_FALSE(runId.isEmpty());
    const QString freeRunId =
        getJson(manager, server.baseUrl() + "/api/t/KX_Runs/StartRun?Lat=22.54&Lng=113.955")["Data"]
            .toObject()["RunId"]
            .toString();

    const auto post = [&](const QString &forRun, const QByteArray &contentType, const QByteArray &body) {
        QNetworkRequest request(QUrl(server.baseUrl() + "/api/t/KX_Runs/UploadPhoto?RunId=" + forRun));
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        const std::unique_ptr<QNetworkReply> reply(manager.post(request, body));
        EXPECT_TRUE(waitUntil([&] { return reply->isFinished(); }));
        return QJsonDocument::fromJson(reply->readAll()).object();
    };
    // A 200 by 266 image encoded by the app's own UploadImage::jpegData, so the upload matches
    // what the app sends.
    QImage photo(200, 266, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    const QByteArray jpeg = UploadImage::jpegData(photo);
    const QByteArray form = "multipart/form-data; boundary=AaB03x";
    // Each refused row changes one thing from the upload that is later accepted.
    const struct
    {
        const char *name;
        QString runId;
        QByteArray contentType;
        QByteArray body;
    } refused[] = {
        {"unknown run", "9999", form, photoForm("AaB03x", "ImageField", jpeg)},
        {"no run", "", form, photoForm("AaB03x", "ImageField", jpeg)},
        {"a free run", freeRunId, form, photoForm("AaB03x", "ImageField", jpeg)},
        {"another field", runId, form, photoForm("AaB03x", "Image", jpeg)},
        {"not a JPEG", runId, form, photoForm("AaB03x", "ImageField", "\x89PNG")},
        {"cut short", runId, form, photoForm("AaB03x", "ImageField", jpeg).chopped(4)},
        {"another boundary", runId, "multipart/form-data; boundary=Other",
         photoForm("AaB03x", "ImageField", jpeg)},
        {"not a form", runId, "application/json", "{}"},
    };
    // Every refusal still answers in JSON, with Success 0 and a non-empty ErrMsg.
    for (const auto &row : refused) {
        const QJsonObject reply = post(row.runId, row.contentType, row.body);
        EXPECT_EQ(reply["Success"], 0) << row.name;
        EXPECT_FALSE(reply["ErrMsg"].toString().isEmpty()) << row.name;
    }
    // Refused uploads leave nothing in the record.
    EXPECT_TRUE(routes.uploads().received().isEmpty());

    const QJsonObject accepted{{"Success", 1}, {"Data", "上传成功"}, {"ErrMsg", ""}};
    EXPECT_EQ(post(runId, form, photoForm("AaB03x", "ImageField", jpeg)), accepted);
    // A quoted boundary parameter is accepted just like an unquoted one.
    EXPECT_EQ(
        post(runId, "multipart/form-data; boundary=\"AaB03xZ9\"", photoForm("AaB03xZ9", "ImageField", jpeg)),
        accepted);
    const QList<PhotoUploads::Upload> uploads = routes.uploads().received();
    ASSERT_EQ(uploads.size(), 2);
    const PhotoUploads::Upload &first = uploads.first();
    EXPECT_EQ(first.runId, runId);
    // The title field is decoded from UTF-8 into text.
    EXPECT_EQ(first.fields, (QList<std::pair<QString, QString>>{{"title", "IOS上"}}));
    // The file name and the part's Content-Type are recorded as sent, even though the name says
    // png and the bytes are JPEG.
    EXPECT_EQ(first.fileName, "x1234.png");
    EXPECT_EQ(first.contentType, "image/jpeg");
    EXPECT_EQ(first.size, jpeg.size());
    EXPECT_EQ(first.imageSize, QSize(200, 266));
    // Stored files are named run id, dash, a counter and ".jpg". The counter goes 1 then 2 across
    // this run's two uploads.
    EXPECT_EQ(first.storedPath, folder.filePath(runId + "-1.jpg"));
    EXPECT_EQ(uploads.last().storedPath, folder.filePath(runId + "-2.jpg"));
    QFile stored(first.storedPath);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), jpeg);
}

TEST(TestServerRoutes, LoggedTargetsHideTheTokenAndCredentials)
{
    // The segment after "/api/" becomes "<token>", including "(null)", and ends at "?" as well as
    // at "/". The values of IMEICode, wxCode, IMEI, CheckCode and VerifyCode become "<hidden>",
    // and other values keep their encoded form. Outside "/api/" the path is kept, but credentials
    // in the query are still hidden.
    const QList<std::pair<QString, QString>> cases = {
        {"/api/s3cr3t/KX_Users/Login?IMEICode=x", "/api/<token>/KX_Users/Login?IMEICode=<hidden>"},
        {"/api/(null)/KX_Users/Login?wxCode=c0de&IMEI=d3v1ce",
         "/api/<token>/KX_Users/Login?wxCode=<hidden>&IMEI=<hidden>"},
        {"/api/s3cr3t/KX_Games/JoinGame?GameId=12&CheckCode=0520",
         "/api/<token>/KX_Games/JoinGame?GameId=12&CheckCode=<hidden>"},
        {"/api/s3cr3t/KX_Games/AddGame?GameName=%E8%B7%91&CheckCode=a%26b&City=x",
         "/api/<token>/KX_Games/AddGame?GameName=%E8%B7%91&CheckCode=<hidden>&City=x"},
        {"/api/s3cr3t/KX_Users/UpdateMobile?Mobile=13800138000&VerifyCode=1234",
         "/api/<token>/KX_Users/UpdateMobile?Mobile=13800138000&VerifyCode=<hidden>"},
        {"/api/s3cr3t/KX_Users/GetByUserId/15", "/api/<token>/KX_Users/GetByUserId/15"},
        {"/api/s3cr3t?x=a/b", "/api/<token>?x=a/b"},
        {"/api/s3cr3t", "/api/<token>"},
        {"/images/s3cr3t/a.png?IMEI=1", "/images/s3cr3t/a.png?IMEI=<hidden>"},
    };
    for (const auto &[target, logged] : cases)
        EXPECT_EQ(TestServerRoutes::loggedTarget(target), logged) << qPrintable(target);
}

TEST(TestServerProgram, AnnouncesItsPortServesLogsWithoutCredentialsAndStopsOnSignal)
{
    for (const int stopSignal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(stopSignal);
        QProcess program;
        QTemporaryDir uploads;
        // Port 0 lets the program choose a free port. It announces the port on the first line of
        // standard output.
        program.start(RUNQUEST_TESTSERVER_EXECUTABLE, {"--port", "0", "--uploads", uploads.path()});
        ASSERT_TRUE(program.waitForStarted());
        ASSERT_TRUE(waitUntil([&] { return program.canReadLine(); }, 30000));
        const QString firstLine = QString::fromUtf8(program.readLine()).trimmed();
        ASSERT_TRUE(firstLine.startsWith("listening on http://127.0.0.1:")) << qPrintable(firstLine);
        // Everything after the prefix is the base URL used for the requests below.
        const QString baseUrl = firstLine.mid(QString("listening on ").size());

        QNetworkAccessManager manager;
        const QJsonObject login =
            getJson(manager, baseUrl + "/api/token/KX_Users/Login?IMEICode=imei-local-0001");
        EXPECT_EQ(login["Success"], 1);
        EXPECT_EQ(login["Data"]["UserId"], 10001);
        EXPECT_EQ(getJson(manager, baseUrl + "/api/s3cr3t/KX_Persons/Get")["Success"], 1);

        ::kill(pid_t(program.processId()), stopSignal);
        // For both SIGTERM and SIGINT the program must exit normally with code 0.
        ASSERT_TRUE(waitUntil([&] { return program.state() == QProcess::NotRunning; }, 30000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        // The request log and the uploads notice are written to standard error.
        const QByteArray log = program.readAllStandardError();
        EXPECT_TRUE(log.contains("GET /api/<token>/KX_Users/Login?IMEICode=<hidden>")) << log.constData();
        EXPECT_TRUE(log.contains("GET /api/<token>/KX_Persons/Get")) << log.constData();
        EXPECT_TRUE(log.contains("photos are stored in " + uploads.path().toUtf8())) << log.constData();
        // The raw token and the IMEI value must appear nowhere in the log.
        EXPECT_FALSE(log.contains("s3cr3t")) << log.constData();
        EXPECT_FALSE(log.contains("imei-local-0001")) << log.constData();
    }
}

} // namespace
