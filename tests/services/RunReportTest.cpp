#include "services/RunReport.h"

#include "net/GamesApi.h"
#include "support/FakeServer.h"
#include "support/WaitUntil.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

const QString key = QStringLiteral("qwertyuiop");

// The targets the server receives of a report's requests, sent with the token "TK".
class SentTargets
{
public:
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
            m_games.FinishGame(context, report.gameId, report.startTime, report.endTime, report.metres,
                               report.scores, report.times, report.lastPoint, std::move(received), nullptr,
                               RunsApi::runTimeout);
        });
    }

private:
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
    ServerConnection m_connection{m_server.baseUrl(), [] { return QJsonValue(QStringLiteral("TK")); }};
    RunsApi m_runs{m_connection};
    GamesApi m_games{m_connection};
};

} // namespace

TEST(RunReport, NumbersInKeyLetters)
{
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
    const QJsonObject run{{"RunId", "8801"},       {"scores", 16523},     {"golds", 5012},
                          {"times", 1500},         {"distances", 5000.4}, {"diamonds", 7},
                          {"diamondTreasures", 3}, {"YPID", "YP-9"}};
    const auto with = [&run](const QJsonObject &extra) {
        QJsonObject data = run;
        for (auto entry = extra.begin(); entry != extra.end(); ++entry)
            data.insert(entry.key(), entry.value());
        return data;
    };
    QJsonObject noRunId = with({{"GameMode", "Running"}});
    noRunId.remove("RunId");
    QJsonObject togetherWithoutId = with({{"GameMode", "YuePao"}});
    togetherWithoutId.remove("YPID");
    const QString numbers = "S2=wuyer&S3=yqwe&S4=wyqq&S5=yqqq&S6=&S7=1&S8=qwertyuiop";
    const struct
    {
        const char *name;
        QJsonObject gameData;
        QString target;
        bool finish;
    } cases[] = {
        {"free run", with({{"GameMode", "Running"}}),
         "/api/TK/KX_Runs/EndRun?S1=8801&" + numbers + "&S9=i&S10=r", false},
        {"no mode is a free run", run, "/api/TK/KX_Runs/EndRun?S1=8801&" + numbers + "&S9=i&S10=r", false},
        {"empty mode is a free run", with({{"GameMode", ""}}),
         "/api/TK/KX_Runs/EndRun?S1=8801&" + numbers + "&S9=i&S10=r", false},
        {"school run: no diamonds", with({{"GameMode", "IsSchool"}}),
         "/api/TK/KX_Runs/EndRunForSchool?S1=8801&" + numbers, false},
        {"together-run: its own id", with({{"GameMode", "YuePao"}}),
         "/api/TK/KX_Runs/EndRunForYuePao?S1=YP-9&" + numbers + "&S9=i&S10=r", false},
        {"together-run without its id", togetherWithoutId,
         "/api/TK/KX_Runs/EndRunForYuePao?S1=(null)&" + numbers + "&S9=i&S10=r", false},
        {"game race: no diamonds, a finish", with({{"GameMode", "GameRace"}}),
         "/api/TK/KX_Runs/EndRun?S1=8801&" + numbers, true},
        {"no run id", noRunId, "/api/TK/KX_Runs/EndRun?S1=(null)&" + numbers + "&S9=i&S10=r", false},
        {"run id as a number", with({{"RunId", 77}}),
         "/api/TK/KX_Runs/EndRun?S1=77&" + numbers + "&S9=i&S10=r", false},
        {"run id escaped", with({{"RunId", "a&b c"}}),
         "/api/TK/KX_Runs/EndRun?S1=a%26b%20c&" + numbers + "&S9=i&S10=r", false},
    };
    for (const auto &row : cases) {
        const RunReport report = RunReport::fromResult(row.gameData, key);
        EXPECT_EQ(sent.report(report), row.target) << row.name;
        EXPECT_EQ(report.hasFinish(), row.finish) << row.name;
    }
}

TEST(RunReport, MetresAreRoundedHalfAwayFromZero)
{
    SentTargets sent;
    const struct
    {
        double distance;
        qint64 metres;
    } cases[] = {{2999.5, 3000}, {2999.49, 2999}, {0.5, 1}, {0.49, 0}, {0, 0}, {5000.4, 5000}};
    for (const auto &row : cases) {
        const RunReport report = RunReport::fromResult({{"distances", row.distance}}, "abcdefghij");
        EXPECT_EQ(report.metres, row.metres) << row.distance;
    }
    // The same rounding reaches S5 and the finish's "Lengths".
    const RunReport report = RunReport::fromResult({{"GameMode", "GameRace"}, {"distances", 2999.5}}, key);
    EXPECT_TRUE(sent.report(report).contains("&S5=rqqq&"));
    EXPECT_TRUE(sent.finish(report).contains("&Lengths=3000&"));
}

TEST(RunReport, FinishAddressEscapesItsValuesAndWritesMissingOnesAsNull)
{
    SentTargets sent;
    const QJsonObject race{{"GameMode", "GameRace"}, {"RunId", "8801"},
                           {"scores", 16523},        {"times", 1500},
                           {"distances", 5000.4},    {"StartTime", "2024-05-18 07:00:00"},
                           {"LastPoint", 3}};
    EXPECT_EQ(sent.finish(RunReport::fromResult(race, key)),
              "/api/TK/KX_Games/FinishGame?IIDD=(null)&StartTime=2024-05-18%2007%3A00%3A00"
              "&EndTime=(null)&Lengths=5000&Scores=16523&Times=1500&LastPoint=3");

    QJsonObject known = race;
    known.insert("IIDD", "G-1");
    known.insert("EndTime", "2024-05-18 07:30:00");
    known.remove("StartTime");
    known.remove("LastPoint");
    EXPECT_EQ(sent.finish(RunReport::fromResult(known, key)),
              "/api/TK/KX_Games/FinishGame?IIDD=G-1&StartTime=(null)"
              "&EndTime=2024-05-18%2007%3A30%3A00&Lengths=5000&Scores=16523&Times=1500&LastPoint=(null)");
}

TEST(RunReport, OutboxRecordKeepsEverythingThatIsSent)
{
    SentTargets sent;
    const QJsonObject results[] = {
        {{"GameMode", "GameRace"},
         {"RunId", "8801"},
         {"scores", 16523},
         {"golds", 5012},
         {"times", 1500},
         {"distances", 5000.4},
         {"StartTime", "2024-05-18 07:00:00"},
         {"LastPoint", 3}},
        {{"RunId", 9001}, {"diamonds", 7}, {"diamondTreasures", 3}, {"scores", 120}},
        {{"GameMode", "YuePao"}, {"YPID", QJsonValue::Null}},
    };
    for (const QJsonObject &result : results) {
        RunReport report = RunReport::fromResult(result, key);
        report.madeAt = 1716015600000;
        report.stage = RunReport::Stage::Finish;
        const QByteArray file = QJsonDocument(report.toJson()).toJson();
        const std::optional<RunReport> read = RunReport::fromJson(QJsonDocument::fromJson(file).object());
        ASSERT_TRUE(read) << report.mode.toStdString();
        EXPECT_EQ(sent.report(*read), sent.report(report));
        EXPECT_EQ(sent.finish(*read), sent.finish(report));
        EXPECT_EQ(read->stage, RunReport::Stage::Finish);
        EXPECT_EQ(read->madeAt, report.madeAt);
        EXPECT_EQ(read->mode, report.mode);
    }
}

TEST(RunReport, OutboxRecordThatIsNotAReportReadsAsNone)
{
    const QJsonObject good = RunReport::fromResult({{"RunId", "1"}}, key).toJson();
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
