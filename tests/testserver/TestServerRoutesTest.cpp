#include "testserver/TestServerRoutes.h"

#include "JsonGet.h"
#include "support/FakeServer.h"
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

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
    file.write(content);
}

TEST(TestServerRoutes, UnknownCallsFailAndTheFeedbackFormIsAnsweredAsAWebPage)
{
    TestServerRoutes routes;
    QString error;
    ASSERT_TRUE(routes.loadFixtures(TestServerRoutes::defaultFixturesDir(), &error)) << qPrintable(error);
    FakeServer server;
    routes.install(server);
    QNetworkAccessManager manager;

    const QJsonObject unknownReply{{"Success", 0}, {"Data", QJsonValue::Null}, {"ErrMsg", "unknown action"}};
    for (const char *path :
         {"/api/t/KX_Users/NoSuchAction", "/api/t/NoSuchController/Login", "/api/t/NoSuchController/Get/7"})
        EXPECT_EQ(getJson(manager, server.baseUrl() + path), unknownReply) << path;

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

    const QString head = getJson(manager, server.baseUrl() + "/api/t/KX_Users/GetLoginInfoByUserId")["Data"]
                             .toObject()["User"]
                             .toObject()["HeadImgUrl"]
                             .toString();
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
    writeFile(fixtures.filePath("KX_Game/List.json"), R"([{"GameId": 7}])");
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

    writeFile(fixtures.filePath("KX_Game/Broken.json"), "{\"GameId\": ");
    QString error;
    EXPECT_FALSE(TestServerRoutes().loadFixtures(fixtures.path(), &error));
    EXPECT_TRUE(error.contains("KX_Game/Broken.json")) << qPrintable(error);
}

TEST(TestServerRoutes, LoggedTargetsHideTheTokenAndCredentials)
{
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
        program.start(RUNQUEST_TESTSERVER_EXECUTABLE, {"--port", "0"});
        ASSERT_TRUE(program.waitForStarted());
        ASSERT_TRUE(waitUntil([&] { return program.canReadLine(); }, 30000));
        const QString firstLine = QString::fromUtf8(program.readLine()).trimmed();
        ASSERT_TRUE(firstLine.startsWith("listening on http://127.0.0.1:")) << qPrintable(firstLine);
        const QString baseUrl = firstLine.mid(QString("listening on ").size());

        QNetworkAccessManager manager;
        const QJsonObject login =
            getJson(manager, baseUrl + "/api/token/KX_Users/Login?IMEICode=imei-local-0001");
        EXPECT_EQ(login["Success"], 1);
        EXPECT_EQ(login["Data"]["UserId"], 10001);
        EXPECT_EQ(getJson(manager, baseUrl + "/api/s3cr3t/KX_Persons/Get")["Success"], 1);

        ::kill(pid_t(program.processId()), stopSignal);
        ASSERT_TRUE(waitUntil([&] { return program.state() == QProcess::NotRunning; }, 30000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        const QByteArray log = program.readAllStandardError();
        EXPECT_TRUE(log.contains("GET /api/<token>/KX_Users/Login?IMEICode=<hidden>")) << log.constData();
        EXPECT_TRUE(log.contains("GET /api/<token>/KX_Persons/Get")) << log.constData();
        EXPECT_FALSE(log.contains("s3cr3t")) << log.constData();
        EXPECT_FALSE(log.contains("imei-local-0001")) << log.constData();
    }
}

} // namespace
