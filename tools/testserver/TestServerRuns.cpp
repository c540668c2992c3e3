/*
 * Answers the run calls: plain runs, a game's race and the school run start here, and the race's
 * progress, diamonds spent during a run, end-of-run reports and a game's finish are recorded here.
 * Each handler runs under the world's mutex, which answer() takes before calling it. Starting a
 * run goes through startReply, which hands out the run id and remembers its mode. Race progress
 * and the finish both change the player's own row in m_rankings. endRun decodes the report's
 * numbers with its key and adds them to the wallet only the first time that key is seen.
 */
#include "TestServerCall.h"
#include "TestServerRows.h"
#include "TestServerState.h"

#include <QJsonArray>
#include <QtMath>
#include <algorithm>
#include <cmath>

using namespace serverRows;

namespace {

// Near enough for telling a few hundred metres from a kilometre.
double metresApart(double lat1, double lng1, double lat2, double lng2)
{
    // A flat approximation: a degree of latitude is taken as 111320 m, and a degree of longitude
    // shrinks by the cosine of the mean latitude, so near latitude 22.54 it comes to about 102.9
    // km.
    static constexpr double metresPerDegree = 111320;
    const double north = (lat2 - lat1) * metresPerDegree;
    const double east = (lng2 - lng1) * metresPerDegree * std::cos(qDegreesToRadians((lat1 + lat2) / 2));
    return std::hypot(north, east);
}

} // namespace

// KX_Runs

// A run without a target, started by a player who has joined a game that is under way, is that game's race.
// Its points, like a school run's, are four points of the sample lap.
TestServerState::Answer TestServerState::startRun(const Call &call)
{
    // Both coordinates must be present even for a plain run, whose reply carries no points.
    if (!call.has("Lat") || !call.has("Lng"))
        return refused(QStringLiteral("没有位置"));
    // The race is chosen only when Level_Length and FUserId both read as 0; every other start
    // becomes a plain "Running" run with an empty point list.
    if (call.number("Level_Length") == 0 && call.number("FUserId") == 0 && hasJoinedGameUnderWay()) {
        const std::optional<QJsonArray> points = lapPointsNear(call);
        // Lat and Lng were present but at least one of them did not parse as a number.
        if (!points)
            return refused(QStringLiteral("没有位置"));
        return ok(startReply(*points, QStringLiteral("GameRace")));
    }
    return ok(startReply({}, QStringLiteral("Running")));
}

bool TestServerState::hasJoinedGameUnderWay() const
{
    // A game counts when its Station is 2 and its ranking has a row for the signed-in player.
    return std::any_of(m_games.cbegin(), m_games.cend(), [this](const QJsonObject &game) {
        return game[QLatin1String("Station")].toInteger() == 2 &&
               hasJoined(game[QLatin1String("GameId")].toInteger());
    });
}

TestServerState::Answer TestServerState::startSchoolRun(const Call &call)
{
    const std::optional<QJsonArray> points = lapPointsNear(call);
    if (!points)
        return refused(QStringLiteral("没有位置"));
    QJsonObject reply = startReply(*points, QStringLiteral("IsSchool"));
    reply[QLatin1String("LenValue")] = 10;
    return ok(reply);
}

std::optional<QJsonArray> TestServerState::lapPointsNear(const Call &call)
{
    bool validLat = false;
    bool validLng = false;
    const double lat = call.text("Lat").toDouble(&validLat);
    const double lng = call.text("Lng").toDouble(&validLng);
    if (!validLat || !validLng)
        return std::nullopt;
    // Four points on the sample lap that scripts/run replays, 60, 603, 1211 and 1693 m along it: on
    // 高新南一道, on 科苑北路, at 科发路's corner with 科技路 and at its corner with 铜鼓路. A runner who
    // starts more than a kilometre away gets the same four, shifted by the runner's offset from the lap's
    // start.
    static constexpr double lapStartLat = 22.5416671;
    static constexpr double lapStartLng = 113.9436130;
    static constexpr std::pair<double, double> lapPoints[] = {{22.5416495, 113.9430269},
                                                              {22.5443358, 113.9407160},
                                                              {22.5461692, 113.9446671},
                                                              {22.5456670, 113.9489377}};
    // Example: a runner at the lap's start is near, so the points come unchanged; a runner 0.01°
    // further north, about 1113 m away, has every point moved 0.01° north and none east.
    const bool nearLap = metresApart(lat, lng, lapStartLat, lapStartLng) <= 1000;
    const double shiftLat = nearLap ? 0 : lat - lapStartLat;
    const double shiftLng = nearLap ? 0 : lng - lapStartLng;
    QJsonArray points;
    for (const auto &[pointLat, pointLng] : lapPoints)
        points.append(QJsonObject{{"Lat", pointLat + shiftLat}, {"Lng", pointLng + shiftLng}});
    return points;
}

// The runner's row takes the race's progress; the answer is the runner's place among the game's players,
// finishers first, then by the points reached and the time taken.
TestServerState::Answer TestServerState::raceProgress(const Call &call)
{
    const qint64 gameId = call.number("IIDD");
    // operator[] adds an empty ranking for a game id it does not know; that ranking has no row for
    // the player, so the call is refused.
    QList<QJsonObject> &ranking = m_rankings[gameId];
    const qsizetype mine = indexOf(ranking, "UserId", me());
    if (mine < 0)
        return refused(QStringLiteral("比赛不存在"));
    QJsonObject &row = ranking[mine];
    row[QLatin1String("Lengths")] = call.number("Lengths");
    row[QLatin1String("Times")] = call.number("Times");
    row[QLatin1String("LastPoint")] = call.number("LastPoint");
    // Tuples compare element by element: a finisher beats a runner who has not finished, then a
    // higher LastPoint wins, then a shorter time, because Times is negated.
    const auto progress = [](const QJsonObject &row) {
        return std::tuple(row[QLatin1String("IsFinished")].toInteger() != 0,
                          row[QLatin1String("LastPoint")].toInteger(),
                          -row[QLatin1String("Times")].toInteger());
    };
    // Only rows strictly ahead are counted, so the player's own row and rows tied with it add
    // nothing. Example: one finisher and one runner at the same point but 20 s quicker put the
    // player in place 3.
    const qint64 ahead = std::count_if(ranking.cbegin(), ranking.cend(), [&](const QJsonObject &other) {
        return progress(other) > progress(row);
    });
    return ok(ahead + 1);
}

TestServerState::Answer TestServerState::reduceDiamonds(const Call &call)
{
    const qint64 diamonds = call.number("Diamonds");
    // Zero or a negative count is refused before the wallet is touched.
    if (diamonds <= 0)
        return refused(QStringLiteral("钻石数量不对"));
    Answer refusal;
    // pay fills refusal with the shortage message and leaves the wallet as it was.
    if (!pay(QStringLiteral("Diamonds"), diamonds, &refusal))
        return refusal;
    return ok(QJsonObject{{"Diamonds", myWallet()[QLatin1String("Diamonds")]}});
}

QList<TestServerState::RunReport> TestServerState::runReports() const
{
    // runReports is called from outside answer(), so it takes the lock itself.
    std::lock_guard lock(m_mutex);
    return m_runReports;
}

TestServerState::Answer TestServerState::endRun(const Call &call)
{
    RunReport report;
    // The same handler serves all three EndRun actions; the segment after the controller tells
    // which one arrived.
    report.action = call.request.pathSegments().value(4);
    report.runId = call.text("S1");
    report.key = call.text("S8");
    // Ten different letters, each standing for its place's digit.
    const bool validKey =
        report.key.size() == 10 && std::all_of(report.key.cbegin(), report.key.cend(), [&](QChar c) {
            return c >= u'a' && c <= u'z' && report.key.count(c) == 1;
        });
    const auto decoded = [&](const char *name, qint64 *number) {
        const QString letters = call.text(name);
        // At most 18 letters keeps the decoded number below 10^18, inside qint64; an empty value
        // is refused.
        if (letters.isEmpty() || letters.size() > 18)
            return false;
        *number = 0;
        for (const QChar letter : letters) {
            const qsizetype digit = report.key.indexOf(letter);
            if (digit < 0)
                return false;
            *number = *number * 10 + digit;
        }
        return true;
    };
    // Sending either S9 or S10 requires both to decode; with neither, diamonds and treasures stay
    // 0.
    const bool withDiamonds = call.has("S9") || call.has("S10");
    if (!validKey || !decoded("S2", &report.scores) || !decoded("S3", &report.coins) ||
        !decoded("S4", &report.seconds) || !decoded("S5", &report.metres) ||
        (withDiamonds && (!decoded("S9", &report.diamonds) || !decoded("S10", &report.treasures))))
        return refused(QStringLiteral("报告无效"));

    // A key that was seen before counts nothing again and is answered exactly as its first report
    // was, but it is still recorded and logged.
    report.again = m_reportAnswers.contains(report.key);
    if (!report.again) {
        QJsonObject wallet = myWallet();
        // Totals grow by the reported amounts; the Max fields keep the larger of the stored value
        // and the report's.
        const auto add = [&wallet](const char *key, qint64 amount) {
            wallet[QLatin1String(key)] = wallet[QLatin1String(key)].toInteger() + amount;
        };
        const auto best = [&wallet](const char *key, qint64 value) {
            wallet[QLatin1String(key)] = std::max(wallet[QLatin1String(key)].toInteger(), value);
        };
        add("GoldCoins", report.coins);
        add("Diamonds", report.diamonds);
        add("TotalScores", report.scores);
        add("TotalLengths", report.metres);
        add("TotalSeconds", report.seconds);
        best("MaxScores", report.scores);
        best("MaxLengths", report.metres);
        best("MaxSeconds", report.seconds);
        setMyWallet(wallet);
        // The stored answer is the wallet's MaxScores and ScoreLevel right after this first
        // report; this handler does not change ScoreLevel.
        m_reportAnswers.insert(report.key, {{"MaxScores", wallet[QLatin1String("MaxScores")]},
                                            {"ScoreLevel", wallet[QLatin1String("ScoreLevel")]}});
    }
    m_runReports.append(report);
    if (m_log) {
        m_log(QStringLiteral(
                  "run report %1 S1=%2 key=%3: score %4, coins %5, seconds %6, metres %7, diamonds %8, "
                  "treasures %9%10")
                  .arg(report.action, report.runId, report.key)
                  .arg(report.scores)
                  .arg(report.coins)
                  .arg(report.seconds)
                  .arg(report.metres)
                  .arg(report.diamonds)
                  .arg(report.treasures)
                  .arg(report.again ? QStringLiteral(" (again)") : QString()));
    }
    return ok(m_reportAnswers.value(report.key));
}

TestServerState::Answer TestServerState::finishGame(const Call &call)
{
    // The finish is logged before the ranking is looked at, so it is logged even when the player
    // has no row in that game.
    if (m_log) {
        m_log(QStringLiteral("race finish IIDD=%1 StartTime=%2 EndTime=%3: metres %4, score %5, seconds %6, "
                             "last point %7")
                  .arg(call.text("IIDD"), call.text("StartTime"), call.text("EndTime"))
                  .arg(call.number("Lengths"))
                  .arg(call.number("Scores"))
                  .arg(call.number("Times"))
                  .arg(call.text("LastPoint")));
    }
    // As in raceProgress, an unknown game id gets an empty ranking here; the reply is an empty
    // object whether or not a row was updated.
    QList<QJsonObject> &ranking = m_rankings[call.number("IIDD")];
    const qsizetype mine = indexOf(ranking, "UserId", me());
    if (mine >= 0) {
        QJsonObject &row = ranking[mine];
        row[QLatin1String("IsFinished")] = 1;
        for (const char *key : {"Lengths", "Scores", "Times", "LastPoint"})
            row[QLatin1String(key)] = call.number(key);
        // A time the app could not name comes as "(null)".
        for (const char *key : {"StartTime", "EndTime"}) {
            const QString time = call.text(key);
            // An empty time or the text "(null)" is replaced by the server's current time.
            row[QLatin1String(key)] = time.isEmpty() || time == QLatin1String("(null)") ? now() : time;
        }
        // Runs after the row's IsFinished and Scores are updated, so the new place already
        // reflects this finish.
        placeByScore(ranking);
    }
    return ok(QJsonObject{});
}
