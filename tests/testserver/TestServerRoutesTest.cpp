#include "testserver/TestServerRoutes.h"

#include "support/FakeServer.h"
#include "support/WaitUntil.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>

namespace {

QJsonObject getJson(QNetworkAccessManager &manager, const QString &url)
{
    const std::unique_ptr<QNetworkReply> reply(
        manager.get(QNetworkRequest(QUrl::fromEncoded(url.toLatin1(), QUrl::StrictMode))));
    EXPECT_TRUE(waitUntil([&] { return reply->isFinished(); })) << qPrintable(url);
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200) << qPrintable(url);
    return QJsonDocument::fromJson(reply->readAll()).object();
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
    file.write(content);
}

const QJsonObject loginData{{"Token", "t0k3n-local"}, {"UserId", 10001},   {"IMEICode", "imei-local-0001"},
                            {"AndroidVer", "1.0"},    {"AppleVer", "1.0"}, {"WinVer", "1.0"},
                            {"RewardMsgCount", 0},    {"SingleReward", 0}};

TEST(TestServerRoutes, FixtureCallsAnswerWithTheEnvelopeAndUnknownOnesFail)
{
    TestServerRoutes routes;
    QString error;
    ASSERT_TRUE(routes.loadFixtures(TestServerRoutes::defaultFixturesDir(), &error)) << qPrintable(error);
    FakeServer server;
    routes.install(server);
    QNetworkAccessManager manager;

    const QJsonObject login =
        getJson(manager, server.baseUrl() + "/api/(null)/KX_Users/Login?IMEICode=a%26b");
    EXPECT_EQ(login, QJsonObject({{"Success", 1}, {"Data", loginData}, {"ErrMsg", ""}}));

    const QJsonObject unknownReply{{"Success", 0}, {"Data", QJsonValue::Null}, {"ErrMsg", "unknown action"}};
    for (const char *path : {"/api/t/KX_Users/NoSuchAction", "/api/t/NoSuchController/Login"})
        EXPECT_EQ(getJson(manager, server.baseUrl() + path), unknownReply) << path;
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

    writeFile(fixtures.filePath("KX_Game/Broken.json"), "{\"GameId\": ");
    QString error;
    EXPECT_FALSE(TestServerRoutes().loadFixtures(fixtures.path(), &error));
    EXPECT_TRUE(error.contains("KX_Game/Broken.json")) << qPrintable(error);
}

TEST(TestServerRoutes, LoggedTargetsHideTheToken)
{
    const QList<std::pair<QString, QString>> cases = {
        {"/api/s3cr3t/KX_Users/Login?IMEICode=x", "/api/<token>/KX_Users/Login?IMEICode=x"},
        {"/api/(null)/KX_Users/Login", "/api/<token>/KX_Users/Login"},
        {"/api/s3cr3t?x=a/b", "/api/<token>?x=a/b"},
        {"/api/s3cr3t", "/api/<token>"},
        {"/images/s3cr3t/a.png", "/images/s3cr3t/a.png"},
    };
    for (const auto &[target, logged] : cases)
        EXPECT_EQ(TestServerRoutes::loggedTarget(target), logged) << qPrintable(target);
}

TEST(TestServerProgram, AnnouncesItsPortServesLogsWithoutTheTokenAndStopsOnSignal)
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
        EXPECT_EQ(getJson(manager, baseUrl + "/api/s3cr3t/KX_Users/Login")["Data"], loginData);

        ::kill(pid_t(program.processId()), stopSignal);
        ASSERT_TRUE(waitUntil([&] { return program.state() == QProcess::NotRunning; }, 30000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        const QByteArray log = program.readAllStandardError();
        EXPECT_TRUE(log.contains("GET /api/<token>/KX_Users/Login")) << log.constData();
        EXPECT_FALSE(log.contains("s3cr3t")) << log.constData();
    }
}

} // namespace
