/*
 * Checks how a run report is built from a run result and how its numbers are spelt in its key's
 * letters. It also checks which server address the report produces for each game mode, and how the
 * report survives being written to an outbox JSON record and read back. Requests go through the
 * real RunsApi and GamesApi clients to a fake server, and each test compares the exact path and
 * query the server received. fromResult is the entry point, and fromJson must give back a report
 * that sends exactly the same requests.
 */
#include "services/RunReport.h"

#include "net/GamesApi.h"
#include "support/FakeServer.h"
#include "support/WaitUntil.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString key = QStringLiteral("qwertyuiop");

// The targets the server receives of a report's requests, sent with the token "TK".
class SentTargets
{
public:
    // Any three-segment path under /api gets a success reply, so every request in these tests
    // completes and fires its callback.
    SentTargets() { m_server.replyJson("GET", "/api/*/*/*", R"({"Success":1})"); }

    QString report(const RunReport &report)
    {
        return sent([&](QObject *context, ServerConnection::Received received) {
            m_runs.EndRun(context, report.runEnd(), std::move(received), nullptr);
        });
    }
    // The finish with the report's values, as RunReporter sends it.
    QString finish(const RunReport &report)
    {
        return sent([&](QObject *context, ServerConnection::Received received) {
            m_games.FinishGame(context, UrlValue::id(report.gameId), report.startTime, report.endTime,
                               report.metres, report.scores, report.times, report.lastPoint,
                               std::move(received), nullptr, RunsApi::runTimeout);
        });
    }

private:
    // Clears earlier targets first, so value(0) is this request's. The reply callback only sets a
    // flag, and waitUntil blocks until it is set, which keeps the stack-held context alive for the
    // whole request. If nothing arrived, value(0) gives an empty string.
    QString sent(const std::function<void(QObject *, ServerConnection::Received)> &send)
    {
        m_server.clearReceived();
        QObject context;
        bool replied = false;
        send(&context, [&replied](const QJsonValue &) { replied = true; });
        EXPECT_TRUE(waitUntil([&replied] { return replied; }));
        return m_server.receivedTargets().value(0);
    }

    FakeServer m_server;
    // The token callback's value becomes the path segment after /api, which is why every expected
    // target begins /api/TK/.
    ServerConnection m_connection{m_server.baseUrl(), [] { return QJsonValue(QStringLiteral("TK")); }};
    RunsApi m_runs{m_connection};
    GamesApi m_games{m_connection};
};

} // namespace

TEST(RunReport, NumbersInKeyLetters)
{
    // Each decimal digit is replaced by the key letter at that index. With qwertyuiop, 16523 gives
    // 1→w, 6→u, 5→y, 2→e, 3→r. Zero is the single letter at index 0, and 1000000 with zyxwvutsrq
    // gives y followed by six z.
    const struct
    {
        qint64 number;
        const char *key;
        const char *letters;
    } cases[] = {
        {16523, "qwertyuiop", "wuyer"}, {5012, "qwertyuiop", "yqwe"},
        {0, "qwertyuiop", "q"},         {10, "qwertyuiop", "wq"},
        {7, "qwertyuiop", "i"},         {1234567890, "abcdefghij", "bcdefghija"},
        {9, "wdeaixfroz", "z"},         {1000000, "zyxwvutsrq", "yzzzzzz"},
    };
    for (const auto &row : cases)
        EXPECT_EQ(RunReport::inKeyLetters(row.number, row.key), row.letters) << row.number;
}

TEST(RunReport, KeysAreTenDifferentLowerCaseLetters)
{
    // A key must be exactly ten lower-case letters a to z with none repeated. Nine or eleven
    // letters, a repeated a, a capital, a digit, a slash and the empty string are all refused.
    const struct
    {
        const char *key;
        bool valid;
    } cases[] = {
        {"qwertyuiop", true},   {"abcdefghij", true},  {"abcdefghi", false},
        {"abcdefghijk", false}, {"abcdefghia", false}, {"Abcdefghij", false},
        {"abcdefghi1", false},  {"abcd/fghij", false}, {"", false},
    };
    for (const auto &row : cases)
        EXPECT_EQ(RunReport::isKey(row.key), row.valid) << row.key;
}

TEST(RunReport, ReportAddressPerMode)
{
    SentTargets sent;
    const RunResult run{.scores = 16523,
                        .metres = 5000.4,
                        .seconds = 1500,
                        .golds = 5012,
                        .diamonds = 7,
                        .diamondTreasures = 3,
                        .runId = "8801",
                        .togetherRunId = "YP-9"};
    const auto with = [&run](const std::function<void(RunResult &)> &change) {
        RunResult result = run;
        change(result);
        return result;
    };
    // The shared query traced from run: S2 is scores 16523, S3 golds 5012, S4 seconds 1500 and S5
    // metres 5000 (rounded from 5000.4), each in key letters, and S8 is the key itself. S9=i and
    // S10=r carry the 7 diamonds and 3 diamond treasures.
    const QString numbers = "S2=wuyer&S3=yqwe&S4=wyqq&S5=yqqq&S6=&S7=1&S8=qwertyuiop";
    // School and race modes drop the S9/S10 pair, and together-runs send togetherRunId in place of
    // runId. A missing id is written as (null), and the id is percent-escaped. Only the race case
    // also has a finish.
    const struct
    {
        const char *name;
        RunResult result;
        QString target;
        bool finish;
    } cases[] = {
        {"free run", run, "/api/TK/KX_Runs/EndRun?S1=8801&" + numbers + "&S9=i&S10=r", false},
        {"school run: no diamonds", with([](RunResult &result) { result.mode = GameMode::School; }),
         "/api/TK/KX_Runs/EndRunForSchool?S1=8801&" + numbers, false},
        {"together-run: its own id", with([](RunResult &result) { result.mode = GameMode::Together; }),
         "/api/TK/KX_Runs/EndRunForYuePao?S1=YP-9&" + numbers + "&S9=i&S10=r", false},
        {"together-run without its id", with([](RunResult &result) {
             result.mode = GameMode::Together;
             result.togetherRunId.reset();
         }),
         "/api/TK/KX_Runs/EndRunForYuePao?S1=(null)&" + numbers + "&S9=i&S10=r", false},
        {"game race: no diamonds, a finish", with([](RunResult &result) { result.mode = GameMode::Race; }),
         "/api/TK/KX_Runs/EndRun?S1=8801&" + numbers, true},
        {"no run id", with([](RunResult &result) { result.runId.reset(); }),
         "/api/TK/KX_Runs/EndRun?S1=(null)&" + numbers + "&S9=i&S10=r", false},
        {"run id escaped", with([](RunResult &result) { result.runId = "a&b c"; }),
         "/api/TK/KX_Runs/EndRun?S1=a%26b%20c&" + numbers + "&S9=i&S10=r", false},
    };
    for (const auto &row : cases) {
        const RunReport report = RunReport::fromResult(row.result, key);
        EXPECT_EQ(sent.report(report), row.target) << row.name;
        EXPECT_EQ(report.hasFinish(), row.finish) << row.name;
    }
}

TEST(RunReport, MetresAreRoundedHalfAwayFromZero)
{
    SentTargets sent;
    // Halves go up and anything just below a half goes down: 2999.5 → 3000, 0.5 → 1, 0.49 → 0.
    const struct
    {
        double distance;
        qint64 metres;
    } cases[] = {{2999.5, 3000}, {2999.49, 2999}, {0.5, 1}, {0.49, 0}, {0, 0}, {5000.4, 5000}};
    for (const auto &row : cases) {
        const RunReport report = RunReport::fromResult({.metres = row.distance}, "abcdefghij");
        EXPECT_EQ(report.metres, row.metres) << row.distance;
    }
    // The same rounding reaches S5 and the finish's "Lengths".
    const RunReport report = RunReport::fromResult({.mode = GameMode::Race, .metres = 2999.5}, key);
    // Race mode is used so the report carries a finish; 3000 in qwertyuiop letters is rqqq.
    EXPECT_TRUE(sent.report(report).contains("&S5=rqqq&"));
    EXPECT_TRUE(sent.finish(report).contains("&Lengths=3000&"));
}

// A shared race result with no gameId and no endTime, so both start out missing in the finish
// address.
const RunResult raceResult{.mode = GameMode::Race,
                           .scores = 16523,
                           .metres = 5000.4,
                           .seconds = 1500,
                           .lastPoint = 3,
                           .runId = "8801",
                           .startTime = "2024-05-18 07:00:00"};

// A result names its race's game and the run's end; missing values go as missing.
TEST(RunReport, FinishAddressEscapesItsValuesAndWritesMissingOnesAsNull)
{
    SentTargets sent;
    RunResult ended = raceResult;
    ended.endTime = "2024-05-18 07:25:42";
    // Values are percent-escaped, so each space becomes %20 and each colon %3A. A result without a
    // gameId sends IIDD=(null).
    EXPECT_EQ(sent.finish(RunReport::fromResult(ended, key)),
              "/api/TK/KX_Games/FinishGame?IIDD=(null)&StartTime=2024-05-18%2007%3A00%3A00"
              "&EndTime=2024-05-18%2007%3A25%3A42&Lengths=5000&Scores=16523&Times=1500&LastPoint=3");

    RunReport report = RunReport::fromResult(raceResult, key);
    EXPECT_EQ(sent.finish(report),
              "/api/TK/KX_Games/FinishGame?IIDD=(null)&StartTime=2024-05-18%2007%3A00%3A00"
              "&EndTime=(null)&Lengths=5000&Scores=16523&Times=1500&LastPoint=3");

    RunResult ofGame = raceResult;
    ofGame.gameId = 3001;
    EXPECT_EQ(sent.finish(RunReport::fromResult(ofGame, key)).section('&', 0, 0),
              "/api/TK/KX_Games/FinishGame?IIDD=3001");

    // Editing the report after fromResult changes what is sent: an undefined startTime or
    // lastPoint is written as (null), the same as a missing one.
    report.gameId = 3002;
    report.endTime = "2024-05-18 07:30:00";
    report.startTime = QJsonValue(QJsonValue::Undefined);
    report.lastPoint = QJsonValue(QJsonValue::Undefined);
    EXPECT_EQ(sent.finish(report),
              "/api/TK/KX_Games/FinishGame?IIDD=3002&StartTime=(null)"
              "&EndTime=2024-05-18%2007%3A30%3A00&Lengths=5000&Scores=16523&Times=1500&LastPoint=(null)");
}

TEST(RunReport, OutboxRecordKeepsEverythingThatIsSent)
{
    SentTargets sent;
    // The results are a race without an end time, a race with a game but no scores, a free run
    // with diamonds, and a bare together-run, so fields are round-tripped both set and unset.
    const RunResult results[] = {
        raceResult,
        {.mode = GameMode::Race,
         .startTime = "2024-05-18 07:00:00",
         .endTime = "2024-05-18 07:25:42",
         .gameId = 3001},
        {.scores = 120, .diamonds = 7, .diamondTreasures = 3, .runId = "9001"},
        {.mode = GameMode::Together},
    };
    for (const RunResult &result : results) {
        RunReport report = RunReport::fromResult(result, key);
        report.madeAt = 1716015600000;
        report.stage = RunReport::Stage::Finish;
        report.player = "10001";
        // Written to bytes and parsed back, then compared by the requests it sends rather than
        // field by field.
        const QByteArray file = QJsonDocument(report.toJson()).toJson();
        const std::optional<RunReport> read = RunReport::fromJson(QJsonDocument::fromJson(file).object());
        ASSERT_TRUE(read) << report.mode.toStdString();
        EXPECT_EQ(sent.report(*read), sent.report(report));
        EXPECT_EQ(sent.finish(*read), sent.finish(report));
        EXPECT_EQ(read->stage, RunReport::Stage::Finish);
        EXPECT_EQ(read->madeAt, report.madeAt);
        EXPECT_EQ(read->mode, report.mode);
        EXPECT_EQ(read->player, "10001");
    }
}

// A record kept before reports carried their player, or whose player is not a text, belongs to no player.
TEST(RunReport, OutboxRecordWithoutAPlayerBelongsToNoPlayer)
{
    RunReport report = RunReport::fromResult({.runId = "1"}, key);
    EXPECT_FALSE(report.toJson().contains("player")) << "no player is written as none";
    report.player = "10001";
    // A number where text is expected and a missing entry both read as an empty player rather than
    // failing the record.
    QJsonObject numbered = report.toJson();
    numbered.insert("player", 10001);
    QJsonObject without = report.toJson();
    without.remove("player");
    for (const QJsonObject &record : {without, numbered}) {
        const std::optional<RunReport> read = RunReport::fromJson(record);
        ASSERT_TRUE(read);
        EXPECT_TRUE(read->player.isEmpty());
    }
}

// Records kept before game ids were numbers hold them as text; they still finish the same game.
TEST(RunReport, OutboxRecordReadsAGameIdKeptAsText)
{
    // Text and number ids both read as 3001, and null reads as 0. The undefined row inserts
    // nothing, which also reads as 0.
    const struct
    {
        QJsonValue kept;
        qint64 read;
    } cases[] = {{"3001", 3001}, {3001, 3001}, {QJsonValue::Null, 0}, {QJsonValue::Undefined, 0}};
    for (const auto &c : cases) {
        QJsonObject record = RunReport::fromResult({.mode = GameMode::Race}, key).toJson();
        if (!c.kept.isUndefined())
            record.insert("gameId", c.kept);
        const std::optional<RunReport> read = RunReport::fromJson(record);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->gameId, c.read) << QJsonDocument(record).toJson().toStdString();
    }
}

TEST(RunReport, OutboxRecordThatIsNotAReportReadsAsNone)
{
    const QJsonObject good = RunReport::fromResult({.runId = "1"}, key).toJson();
    const auto without = [&good](const char *name) {
        QJsonObject record = good;
        record.remove(name);
        return record;
    };
    const auto with = [&good](const char *name, const QJsonValue &value) {
        QJsonObject record = good;
        record.insert(name, value);
        return record;
    };
    ASSERT_TRUE(RunReport::fromJson(good));
    // Each record must be refused: an empty object, a missing, six-letter or repeated-letter key,
    // a missing or unknown stage, and a missing, empty or numeric mode. The good record passing
    // first shows that each failure comes from the one changed field.
    const QJsonObject cases[] = {
        {},
        without("key"),
        with("key", "qwerty"),
        with("key", "qqqqqqqqqq"),
        without("stage"),
        with("stage", "sent"),
        without("mode"),
        with("mode", ""),
        with("mode", 3),
    };
    for (const QJsonObject &record : cases)
        EXPECT_FALSE(RunReport::fromJson(record)) << QJsonDocument(record).toJson().toStdString();
}
