/*
 * Tests the run reporter against a fake HTTP server. Each test saves a session, scripts replies
 * per route and reports or retries a run result. It then checks three things: the exact request
 * targets the server received, the ordered signals that Heard recorded, and whether the report's
 * `<key>.json` file still waits in the outbox folder. The fixture's key source hands out `keys` in
 * order, so a fixture's first report gets "qwertyuiop" and its second "abcdefghij". Replies set
 * with `reply` are defaults that a `replyOnce` overrides for one request. Exchanges finish
 * asynchronously, so every check first waits with waitUntil or waitForRequests.
 */
#include "services/RunReporter.h"

#include "support/FakeServer.h"
#include "support/TestServices.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The `*` segments let one route match any token and, for reports, any endpoint, so the School
// run's EndRunForSchool also falls under reportRoute.
const QString reportRoute = "/api/*/KX_Runs/*";
const QString finishRoute = "/api/*/KX_Games/FinishGame";
const QString tokenRoute = "/api/token/KX_Users/Login";
// Generous, so that a busy machine never turns a slow reply into a timeout; the server's stop cuts the one
// reply that is held back for longer.
constexpr auto replyTimeout = 5s;

// A free run, whose report goes alone, and a race run with a last point and start time, whose
// accepted report is followed by a FinishGame request.
const RunResult freeRun{.mode = GameMode::Free,
                        .scores = 16523,
                        .metres = 5000.4,
                        .seconds = 1500,
                        .golds = 5012,
                        .diamonds = 7,
                        .diamondTreasures = 3,
                        .runId = "8801"};
const RunResult raceWithGolds{.mode = GameMode::Race,
                              .scores = 16523,
                              .metres = 5000.4,
                              .seconds = 1500,
                              .golds = 5012,
                              .lastPoint = 3,
                              .runId = "8801",
                              .startTime = "2024-05-18 07:00:00"};

// The free run's report under the key "qwertyuiop" with the token `token`.
QString freeRunTarget(const QString &token)
{
    // S1 carries the runId and S8 the report key; the free run also sends S9 and S10, which
    // raceTarget lacks.
    return "/api/" + token +
           "/KX_Runs/EndRun?S1=8801&S2=wuyer&S3=yqwe&S4=wyqq&S5=yqqq&S6=&S7=1&S8=qwertyuiop&S9=i&S10=r";
}
const QString raceTarget =
    "/api/TK/KX_Runs/EndRun?S1=8801&S2=wuyer&S3=yqwe&S4=wyqq&S5=yqqq&S6=&S7=1&S8=qwertyuiop";
// The start time arrives percent-encoded, and the run's 5000.4 metres appear as Lengths=5000.
const QString finishTarget = "/api/TK/KX_Games/FinishGame?IIDD=(null)&StartTime=2024-05-18%2007%3A00%3A00"
                             "&EndTime=(null)&Lengths=5000&Scores=16523&Times=1500&LastPoint=3";
// The login sends the IMEI code that signIn saved.
const QString tokenTarget = "/api/token/KX_Users/Login?IMEICode=imei-1";

FakeServer::Reply json(const QJsonValue &value, int status = 200)
{
    return FakeServer::jsonReply(value, status);
}

// Heard turns this into "<key> accepted <MaxScores> LV<ScoreLevel>", so the defaults read
// "accepted 20000 LV12".
FakeServer::Reply acceptedReply(qint64 maxScores = 20000, qint64 scoreLevel = 12)
{
    return json(QJsonObject{{"Success", 1},
                            {"Data", QJsonObject{{"MaxScores", maxScores}, {"ScoreLevel", scoreLevel}}}});
}

// Any refusal text, not only "NotLogin", counts as a refusal (tag 0) in the cases below.
FakeServer::Reply refusedReply(const QString &errMsg = "NotLogin")
{
    return json(QJsonObject{{"Success", 0}, {"ErrMsg", errMsg}});
}

// An undefined token leaves the Token key out of Data entirely, which is a different reply from a
// null token.
FakeServer::Reply tokenReply(const QJsonValue &token)
{
    QJsonObject data;
    if (!token.isUndefined())
        data.insert("Token", token);
    return json(QJsonObject{{"Success", 1}, {"Data", data}});
}

// For replies that are not well-formed JSON objects, or that carry a chosen status or content
// type.
FakeServer::Reply body(const QByteArray &bytes, const QString &contentType = "application/json",
                       int status = 200)
{
    return FakeServer::Reply{.status = status, .contentType = contentType, .body = bytes};
}

// What a reporter told its listeners, in order.
struct Heard
{
    QStringList events;
    QList<RunReporter::Failure> failures;

    void listen(RunReporter &reporter)
    {
        QObject::connect(&reporter, &RunReporter::busyChanged, [this](const QString &key, bool busy) {
            events.append(key + (busy ? " busy" : " idle"));
        });
        QObject::connect(&reporter, &RunReporter::failed,
                         [this](const QString &key, const RunReporter::Failure &failure) {
                             events.append(key + " failed " + QString::number(failure.tag));
                             failures.append(failure);
                         });
        QObject::connect(&reporter, &RunReporter::accepted,
                         [this](const QString &key, qint64 maxScores, qint64 scoreLevel) {
                             events.append(
                                 QString("%1 accepted %2 LV%3").arg(key).arg(maxScores).arg(scoreLevel));
                         });
        QObject::connect(&reporter, &RunReporter::delivered,
                         [this](const QString &key) { events.append(key + " delivered"); });
    }
    // An exchange is over once its last signal is a failure or a delivery; busy, accepted and idle
    // always come before these.
    bool ended() const
    {
        return !events.isEmpty() &&
               (events.last().contains(" failed ") || events.last().endsWith(" delivered"));
    }
};

class RunReporterTest : public ::testing::Test
{
protected:
    // The defaults accept every report and finish and log in with "TK2", so each test scripts only
    // the replies that differ.
    void SetUp() override
    {
        ASSERT_TRUE(server.isListening());
        signIn("TK", 10001);
        server.reply("GET", reportRoute, acceptedReply());
        server.reply("GET", finishRoute, json(QJsonObject{{"Success", 1}, {"Data", QJsonObject{}}}));
        server.reply("GET", tokenRoute, tokenReply("TK2"));
        heard.listen(reporter);
    }

    // The session of that player on this device, as a login leaves it.
    void signIn(const QString &token, qint64 userId)
    {
        services->session().saveToken(token, "Token");
        services->session().saveUserId(userId, "UserId");
        services->session().saveImeiCode("imei-1", "IMEICode");
    }

    // The reporter keeps one `<key>.json` per waiting report here, and fileWaits checks for that
    // file.
    QString outboxFolder() const { return QDir(services.dataFolder()).filePath("run-reports"); }
    bool fileWaits(const QString &key) const { return QFile::exists(outboxFolder() + "/" + key + ".json"); }

    // Reports the result and waits until its exchange stops.
    QString reportAndWait(const RunResult &result)
    {
        const QString key = reporter.report(result);
        EXPECT_TRUE(waitUntil([this] { return heard.ended(); }));
        return key;
    }
    void retryAndWait(const QString &key)
    {
        // Clearing first matters: the earlier failure would otherwise make ended() true before the
        // retry even starts.
        heard.events.clear();
        reporter.retry(key);
        EXPECT_TRUE(waitUntil([this] { return heard.ended(); }));
    }

    // The app started again on this device with the same token: it sends what waits.
    std::unique_ptr<AppServices> startAgainAndSendWaiting(Heard &nextHeard)
    {
        // The new start shares the outbox folder, as the later fileWaits checks show; its session
        // gets the token before it sends.
        std::unique_ptr<AppServices> next = services.nextStart();
        next->session().saveToken("TK", "Token");
        nextHeard.listen(next->runReporter());
        next->runReporter().sendWaiting();
        EXPECT_TRUE(waitUntil([&] { return nextHeard.ended(); }));
        return next;
    }

    // Declaration order is construction order: services needs the server's URL, and reporter needs
    // services and outboxFolder().
    FakeServer server;
    TestServices services{server.baseUrl()};
    // Each report takes the next key, and tests that reset this list make their next report reuse
    // "qwertyuiop".
    QStringList keys{"qwertyuiop", "abcdefghij", "zyxwvutsrq"};
    RunReporter reporter{services->server(), services->session(), outboxFolder(),
                         [this] { return keys.takeFirst(); }, replyTimeout};
    Heard heard;
};

} // namespace

TEST_F(RunReporterTest, AcceptedReportTellsBestScoreAndLevelAndLeavesNothingWaiting)
{
    server.replyOnce("GET", reportRoute, acceptedReply(16523, 150));
    const QString key = reportAndWait(freeRun);
    EXPECT_EQ(key, "qwertyuiop");
    EXPECT_EQ(server.receivedTargets(), QStringList{freeRunTarget("TK")});
    EXPECT_EQ(heard.events, QStringList({"qwertyuiop busy", "qwertyuiop accepted 16523 LV150",
                                         "qwertyuiop idle", "qwertyuiop delivered"}));
    EXPECT_FALSE(fileWaits(key));
    EXPECT_TRUE(reporter.waitingKeys().isEmpty());
}

TEST_F(RunReporterTest, TheReportIsOnDiskBeforeItIsSent)
{
    std::atomic<bool> savedFirst = false;
    // The observer runs when the request arrives, so it sees whether the file was written before
    // the send. The flag is atomic because the observer writes it and the test reads it.
    server.setRequestObserver([&](const FakeServer::Request &) { savedFirst = fileWaits("qwertyuiop"); });
    reportAndWait(freeRun);
    EXPECT_TRUE(savedFirst);
}

TEST_F(RunReporterTest, EveryReplyThatIsNoAcceptanceIsAFailureRoutedToItsResend)
{
    // A success body, used below with a bad status and with a reply that comes too late.
    const QByteArray accepted = QJsonDocument(QJsonObject{{"Success", 1}}).toJson();
    struct Case
    {
        const char *name;
        FakeServer::Reply reply;
        int tag;
        bool unusable;
    };
    // Tag 0 rows are answered by a new login before the resend, and tag 1 rows resend the report
    // as it is. Only the array is flagged as an unusable reply. A 600000 ms delay outlasts
    // replyTimeout, so the reporter gives up on it.
    const Case cases[] = {
        {"NotLogin", refusedReply(), 0, false},
        {"another refusal", refusedReply("服务器忙"), 0, false},
        {"no Success", json(QJsonObject{{"Data", QJsonObject{{"MaxScores", 1}}}}), 0, false},
        {"a web page", body("<html>\"Success\":1</html>", "text/html"), 0, false},
        {"JSON that does not parse", body("{\"Success\":1"), 0, false},
        {"empty body", body(""), 1, false},
        {"an array", json(QJsonArray{QJsonObject{{"Success", 1}}}), 1, true},
        {"status 500 with a success body", body(accepted, "application/json", 500), 1, false},
        {"status 404", body("", "", 404), 1, false},
        {"no reply in time", FakeServer::Reply{.body = accepted, .delayMs = 600000}, 1, false},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        // The reset keeps every row's key at "qwertyuiop", matching freeRunTarget and the file
        // name; `heard = {}` clears both events and failures.
        keys = {"qwertyuiop"};
        heard = {};
        server.clearReceived();
        server.replyOnce("GET", reportRoute, row.reply);

        const QString key = reportAndWait(freeRun);
        ASSERT_EQ(heard.failures.size(), 1);
        EXPECT_EQ(heard.failures[0].tag, row.tag);
        EXPECT_EQ(heard.failures[0].tries, 1);
        EXPECT_EQ(heard.failures[0].unusableReply, row.unusable);
        EXPECT_EQ(heard.events, QStringList({"qwertyuiop busy", "qwertyuiop idle",
                                             "qwertyuiop failed " + QString::number(row.tag)}));
        EXPECT_TRUE(fileWaits(key));

        // Tag 0 logs in again with the device code first; the report goes again with the same key.
        retryAndWait(key);
        // Tag 0 rows log in again and get "TK2" from SetUp's default token reply.
        const QString token = row.tag == 0 ? "TK2" : "TK";
        QStringList expected{freeRunTarget("TK")};
        if (row.tag == 0)
            expected.append(tokenTarget);
        expected.append(freeRunTarget(token));
        EXPECT_EQ(server.receivedTargets(), expected);
        EXPECT_TRUE(heard.events.endsWith("qwertyuiop delivered"));
        EXPECT_FALSE(fileWaits(key));
        // Puts "TK" back so that the next row's first report goes under it.
        services->session().saveToken("TK", "Token");
    }
}

TEST_F(RunReporterTest, StaleSessionLogsInAgainAndSendsTheSameReportWithTheNewToken)
{
    server.replyOnce("GET", reportRoute, refusedReply("NotLogin"));
    const QString key = reportAndWait(freeRun);
    ASSERT_EQ(heard.failures.size(), 1);
    ASSERT_EQ(heard.failures[0].tag, 0);

    retryAndWait(key);
    EXPECT_EQ(server.receivedTargets(),
              QStringList({freeRunTarget("TK"), tokenTarget, freeRunTarget("TK2")}));
    // The new token is kept in the session, not just used for the one resend.
    EXPECT_EQ(services->session().getToken(), QJsonValue("TK2"));
    // One overlay for the token request and the report after it.
    EXPECT_EQ(heard.events, QStringList({"qwertyuiop busy", "qwertyuiop accepted 20000 LV12",
                                         "qwertyuiop idle", "qwertyuiop delivered"}));
}

TEST_F(RunReporterTest, TokenReplyWithoutAUsableTokenSavesNothingAndAsksForTheLoginAgain)
{
    const struct
    {
        const char *name;
        FakeServer::Reply reply;
    } cases[] = {
        {"no token", tokenReply(QJsonValue::Undefined)},
        {"empty token", tokenReply("")},
        {"null token", tokenReply(QJsonValue::Null)},
        {"a token too long for its number", tokenReply(1e300)},
        {"refused", refusedReply("IMEI unknown")},
        {"empty body", body("")},
        {"status 500", body("", "", 500)},
    };
    server.reply("GET", reportRoute, refusedReply());
    const QString key = reportAndWait(freeRun);
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        server.clearReceived();
        heard.failures.clear();
        server.replyOnce("GET", tokenRoute, row.reply);
        retryAndWait(key);
        EXPECT_EQ(server.receivedTargets(), QStringList{tokenTarget});
        ASSERT_EQ(heard.failures.size(), 1);
        EXPECT_EQ(heard.failures[0].tag, 0);
        // A failed login leaves the saved token as it was.
        EXPECT_EQ(services->session().getToken(), QJsonValue("TK"));
    }
    // A token given as a whole number is the token.
    server.reply("GET", reportRoute, acceptedReply());
    // A whole number such as 8801 is taken as the token and appears as "8801" in the report's
    // path.
    server.replyOnce("GET", tokenRoute, tokenReply(8801));
    server.clearReceived();
    retryAndWait(key);
    EXPECT_EQ(server.receivedTargets(), QStringList({tokenTarget, freeRunTarget("8801")}));
}

TEST_F(RunReporterTest, GameRaceFinishesAfterItsReportAndAFailedFinishResendsOnlyTheFinish)
{
    // The report is accepted but the finish fails with 500, which gives tag 2.
    server.replyOnce("GET", finishRoute, body("", "", 500));
    const QString key = reportAndWait(raceWithGolds);
    EXPECT_EQ(server.receivedTargets(), QStringList({raceTarget, finishTarget}));
    // Decoded from the query, the start time matches the run's value exactly.
    EXPECT_EQ(server.receivedRequests().last().queryValue("StartTime"), "2024-05-18 07:00:00");
    EXPECT_EQ(heard.events, QStringList({"qwertyuiop busy", "qwertyuiop accepted 20000 LV12",
                                         "qwertyuiop idle", "qwertyuiop failed 2"}));
    EXPECT_TRUE(fileWaits(key));

    // The retry sends only the finish, because the report was already accepted.
    retryAndWait(key);
    EXPECT_EQ(server.receivedTargets(), QStringList({raceTarget, finishTarget, finishTarget}));
    // The finish's reply says nothing of the best score.
    EXPECT_EQ(heard.events, QStringList({"qwertyuiop busy", "qwertyuiop idle", "qwertyuiop delivered"}));
    EXPECT_FALSE(fileWaits(key));
}

TEST_F(RunReporterTest, RefusedFinishLogsInAgainAndSendsTheFinishNotTheReport)
{
    server.replyOnce("GET", finishRoute, refusedReply());
    const QString key = reportAndWait(raceWithGolds);
    ASSERT_EQ(heard.failures.size(), 1);
    EXPECT_EQ(heard.failures[0].tag, 0);
    retryAndWait(key);
    EXPECT_EQ(server.receivedTargets(), QStringList({raceTarget, finishTarget, tokenTarget,
                                                     QString(finishTarget).replace("/TK/", "/TK2/")}));
    EXPECT_TRUE(heard.events.endsWith("qwertyuiop delivered"));
}

TEST_F(RunReporterTest, FailuresAreCountedAndALaterReportWaitsForTheNextStart)
{
    // Every try fails, so three tries give tries counts 1, 2 and 3 for the same key.
    server.reply("GET", reportRoute, body("", "", 502));
    const QString key = reportAndWait(freeRun);
    retryAndWait(key);
    retryAndWait(key);
    QList<int> tries;
    for (const RunReporter::Failure &failure : heard.failures)
        tries.append(failure.tries);
    EXPECT_EQ(tries, QList<int>({1, 2, 3}));

    // After sendLater, retry does nothing: the key keeps waiting with its file until a round sends
    // it.
    reporter.sendLater(key);
    heard.events.clear();
    reporter.retry(key); // the exchange stopped: nothing more of it
    EXPECT_TRUE(heard.events.isEmpty());
    EXPECT_EQ(reporter.waitingKeys(), QStringList{key});
    EXPECT_TRUE(fileWaits(key));

    server.reply("GET", reportRoute, acceptedReply());
    server.clearReceived();
    Heard nextHeard;
    const std::unique_ptr<AppServices> next = startAgainAndSendWaiting(nextHeard);
    EXPECT_EQ(server.receivedTargets(), QStringList{freeRunTarget("TK")});
    // Silently: no overlay, only the outcome.
    EXPECT_EQ(nextHeard.events, QStringList({"qwertyuiop accepted 20000 LV12", "qwertyuiop delivered"}));
    EXPECT_FALSE(fileWaits(key));

    next->runReporter().sendWaiting();
    // Only one request arrived since clearReceived, so the delivered report is not sent again.
    EXPECT_FALSE(server.waitForRequests(2, 300));
}

TEST_F(RunReporterTest, AnAcceptedReportLeftOnDiskGoesAgainUnderItsOwnKey)
{
    // As if the app was killed between the server's acceptance and the file's removal.
    const QString key = reportAndWait(freeRun);
    QFile stale(outboxFolder() + "/" + key + ".json");
    // The player is set to the signed-in user id 10001 so that the round picks this file up.
    RunReport report = RunReport::fromResult(freeRun, key);
    report.player = "10001";
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write(QJsonDocument(report.toJson()).toJson());
    stale.close();

    heard.events.clear();
    reporter.sendWaiting();
    ASSERT_TRUE(waitUntil([this] { return heard.ended(); }));
    // The same target twice: the copy left on disk goes again under its original key.
    EXPECT_EQ(server.receivedTargets(), QStringList({freeRunTarget("TK"), freeRunTarget("TK")}));
    EXPECT_FALSE(fileWaits(key));
}

TEST_F(RunReporterTest, AnAcceptedGameRaceWaitsOnlyForItsFinish)
{
    server.replyOnce("GET", finishRoute, body("", "", 503));
    const QString key = reportAndWait(raceWithGolds);
    reporter.sendLater(key);

    server.clearReceived();
    heard.events.clear();
    Heard nextHeard;
    const std::unique_ptr<AppServices> next = startAgainAndSendWaiting(nextHeard);
    // The report was accepted before the finish failed, so the next start sends only the finish.
    EXPECT_EQ(server.receivedTargets(), QStringList{finishTarget});
    EXPECT_FALSE(fileWaits(key));
}

TEST_F(RunReporterTest, WaitingReportsGoOldestFirstWithOneLoginForTheRound)
{
    // Both reports fail at first and are set aside with sendLater, oldest first.
    server.reply("GET", reportRoute, body("", "", 500));
    const QString first = reportAndWait(freeRun);
    reporter.sendLater(first);
    heard = {};
    RunResult school = freeRun;
    school.mode = GameMode::School;
    const QString second = reportAndWait(school);
    reporter.sendLater(second);
    ASSERT_EQ(reporter.waitingKeys(), QStringList({first, second}));

    // Stale session: one token request, then both reports; the round says nothing of its failures.
    server.clearReceived();
    heard = {};
    // Only the round's first report is refused. The login then happens once, and both reports go
    // under "TK2".
    server.replyOnce("GET", reportRoute, refusedReply());
    server.reply("GET", reportRoute, acceptedReply());
    reporter.sendWaiting();
    // ended() would already be true after the first delivery, so the wait is on the second key's
    // delivery.
    ASSERT_TRUE(waitUntil([this] { return heard.events.endsWith("abcdefghij delivered"); }));
    const QStringList targets = server.receivedTargets();
    ASSERT_EQ(targets.size(), 4);
    EXPECT_EQ(targets[0], freeRunTarget("TK"));
    EXPECT_EQ(targets[1], tokenTarget);
    EXPECT_EQ(targets[2], freeRunTarget("TK2"));
    // The School run goes to EndRunForSchool with its own key in S8.
    EXPECT_TRUE(targets[3].startsWith("/api/TK2/KX_Runs/EndRunForSchool?")) << targets[3].toStdString();
    EXPECT_TRUE(targets[3].contains("&S8=abcdefghij")) << targets[3].toStdString();
    EXPECT_TRUE(heard.failures.isEmpty());
    EXPECT_TRUE(reporter.waitingKeys().isEmpty());
}

TEST_F(RunReporterTest, AFailureEndsTheRoundWithEveryReportStillWaiting)
{
    server.reply("GET", reportRoute, body("", "", 500));
    const QString first = reportAndWait(freeRun);
    reporter.sendLater(first);
    heard = {};
    const QString second = reportAndWait(freeRun);
    reporter.sendLater(second);

    const struct
    {
        const char *name;
        QList<FakeServer::Reply> replies;
        // With two refusals there are three requests: the report, the round's single login and the
        // report again. After that the round stops.
        int requests;
    } cases[] = {
        {"no reply", {body("", "", 500)}, 1},
        {"refused after the round's login", {refusedReply(), refusedReply()}, 3},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        server.clearReceived();
        heard = {};
        for (const FakeServer::Reply &reply : row.replies)
            server.replyOnce("GET", reportRoute, reply);
        server.reply("GET", reportRoute, acceptedReply());
        reporter.sendWaiting();
        ASSERT_TRUE(server.waitForRequests(row.requests));
        // No further request within 300 ms shows that the round ended at its first failure.
        EXPECT_FALSE(server.waitForRequests(row.requests + 1, 300));
        // The round emits nothing, and both reports keep their place in the queue.
        EXPECT_TRUE(heard.events.isEmpty());
        EXPECT_EQ(reporter.waitingKeys(), QStringList({first, second}));
        server.reply("GET", reportRoute, body("", "", 500));
    }
}

TEST_F(RunReporterTest, AReportUnderWayIsNotSentAgainByTheRound)
{
    // The 200 ms delay keeps the first report in flight while the round starts.
    server.replyOnce("GET", reportRoute, FakeServer::Reply{.body = "{\"Success\":1}", .delayMs = 200});
    const QString key = reporter.report(freeRun);
    ASSERT_TRUE(server.waitForRequests(1));
    reporter.sendWaiting();
    ASSERT_TRUE(waitUntil([this] { return heard.ended(); }));
    // The round skips the key already under way, so only one request ever arrives.
    EXPECT_FALSE(server.waitForRequests(2, 300));
    EXPECT_TRUE(heard.events.endsWith(key + " delivered"));
}

TEST_F(RunReporterTest, ReportsOfTwoRunsEachKeepTheirOwnKey)
{
    // The first run's report is refused late: its answer waits until the second's was accepted.
    std::atomic<bool> quickDelivered = false;
    // The free run's report (key "qwertyuiop") is held until the race's report has been delivered,
    // then refused; any other key is accepted at once.
    server.route("GET", reportRoute, [&quickDelivered](const FakeServer::Request &request) {
        if (request.queryValue("S8") != "qwertyuiop")
            return FakeServer::Reply{.body = "{\"Success\":1}"};
        // Polls the flag up to 500 times at 10 ms, so the hold lasts at most about 5 s.
        for (int wait = 0; wait < 500 && !quickDelivered; ++wait)
            std::this_thread::sleep_for(10ms);
        return FakeServer::Reply{.body = "{\"Success\":0}"};
    });
    const QString slow = reporter.report(freeRun);
    const QString quick = reporter.report(raceWithGolds);
    ASSERT_TRUE(waitUntil([this] { return heard.events.contains("abcdefghij delivered"); }));
    quickDelivered = true;
    ASSERT_TRUE(waitUntil([this] { return heard.failures.size() == 1; }));
    EXPECT_EQ(slow, "qwertyuiop");
    EXPECT_EQ(quick, "abcdefghij");
    // The refusal reaches the right key even though it arrives after the other run's delivery.
    EXPECT_TRUE(heard.events.endsWith("qwertyuiop failed 0"));
    EXPECT_EQ(reporter.waitingKeys(), QStringList{slow});
}

// A report waits for the player who ran it: another player's session on the device neither sends nor counts
// it, and the runner's next session sends it under the runner's token. A report kept without a player goes
// under no one's session and stays on disk.
TEST_F(RunReporterTest, AWaitingReportIsSentOnlyInItsPlayersSession)
{
    server.reply("GET", reportRoute, body("", "", 503));
    const QString key = reportAndWait(freeRun);
    reporter.sendLater(key);
    // Written straight to disk with no player, under the third key.
    RunReport unowned = RunReport::fromResult(freeRun, "zyxwvutsrq");
    QFile oldFile(outboxFolder() + "/zyxwvutsrq.json");
    ASSERT_TRUE(oldFile.open(QIODevice::WriteOnly));
    oldFile.write(QJsonDocument(unowned.toJson()).toJson());
    oldFile.close();
    server.reply("GET", reportRoute, acceptedReply());

    services->session().endSession();
    signIn("TK-B", 10002);
    server.clearReceived();
    heard = {};
    reporter.sendWaiting();
    // Under player 10002, nothing is sent and waitingKeys is empty, but the runner's file stays.
    EXPECT_FALSE(server.waitForRequests(1, 300)) << server.receivedTargets().join('\n').toStdString();
    EXPECT_TRUE(reporter.waitingKeys().isEmpty());
    EXPECT_TRUE(fileWaits(key));

    services->session().endSession();
    signIn("TK", 10001);
    // Back under 10001, only the runner's report waits; the report with no player is not listed.
    EXPECT_EQ(reporter.waitingKeys(), QStringList{key});
    reporter.sendWaiting();
    ASSERT_TRUE(waitUntil([this] { return heard.ended(); }));
    EXPECT_EQ(server.receivedTargets(), QStringList{freeRunTarget("TK")});
    EXPECT_EQ(heard.events.last(), key + " delivered");
    EXPECT_FALSE(fileWaits(key));
    EXPECT_TRUE(fileWaits("zyxwvutsrq"));
}

// A round of the runner's session whose login is under way when another player signs in: the token that
// answers is the old session's and is not kept, and nothing more is sent; the report waits for its player.
TEST_F(RunReporterTest, ARoundWhoseSessionEndedStopsWithoutTouchingTheNewSession)
{
    server.reply("GET", reportRoute, body("", "", 503));
    const QString key = reportAndWait(freeRun);
    reporter.sendLater(key);
    server.clearReceived();
    server.replyOnce("GET", reportRoute, refusedReply());
    // The delayed token reply keeps the login in flight while another player signs in.
    server.replyOnce("GET", tokenRoute, FakeServer::Reply{.body = tokenReply("TK2").body, .delayMs = 200});
    reporter.sendWaiting();
    // The two requests are the refused report and the login.
    ASSERT_TRUE(server.waitForRequests(2));
    EXPECT_EQ(server.receivedTargets().last(), tokenTarget);

    services->session().endSession();
    signIn("TK-B", 10002);
    reporter.sendWaiting();
    // The old token arrives after the switch, but no third request follows within 600 ms: neither
    // the old round nor the new player's round sends.
    EXPECT_FALSE(server.waitForRequests(3, 600)) << server.receivedTargets().join('\n').toStdString();
    EXPECT_EQ(services->session().getToken(), QJsonValue("TK-B"));
    EXPECT_TRUE(fileWaits(key));
    EXPECT_EQ(heard.failures.size(), 1) << "the round says nothing";
}
