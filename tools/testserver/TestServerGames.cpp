/*
 * Handles the game calls on m_games, on m_rankings and on m_gamePoints, the last two keyed by game
 * id. The calls create and edit games, set a game's status, list and search games, join a game,
 * read and reorder a game's ranking, and set the points of a game's route. Editing a game, setting
 * its status and setting its points all need the game's CreateUser to equal me(). joinGame adds a
 * ranking row and raises BCount. A new row is placed last until refreshRanking reorders the list
 * through placeByScore, which rewrites FinalRanking in the stored rows.
 */
#include "TestServerCall.h"
#include "TestServerRows.h"
#include "TestServerState.h"

#include <QJsonArray>
#include <algorithm>

using namespace serverRows;

// KX_Games

TestServerState::Answer TestServerState::addGame(const Call &call)
{
    // The name is trimmed first, so a name of only spaces is refused, and the trimmed form is the
    // one stored.
    const QString name = call.text("GameName").trimmed();
    if (name.isEmpty())
        return refused(QStringLiteral("比赛名称不能为空"));
    // A new game starts with BCount 0, Station 1 and FieldId 0. IsLimited and PCount are stored as
    // numbers and the other fields as the text sent.
    const QJsonObject game{
        {"Address", call.text("Address")},
        {"BCount", 0},
        {"CheckCode", call.text("CheckCode")},
        {"City", call.text("City")},
        {"Country", call.text("Country")},
        {"CreateUser", me()},
        {"Creater", call.text("Creater")},
        {"FieldId", 0},
        {"GameDate", call.text("GameDate")},
        {"GameId", nextId(m_games, "GameId")},
        {"GameName", name},
        {"GameType", call.text("GameType")},
        {"Intro", call.text("Intro")},
        {"IsLimited", call.number("IsLimited")},
        {"Lengths", 0},
        {"PCount", call.number("PCount")},
        {"PointCount", 0},
        {"Province", call.text("Province")},
        {"Station", 1},
    };
    m_games.append(game);
    return ok(game);
}

TestServerState::Answer TestServerState::editGame(const Call &call)
{
    const qsizetype index = indexOf(m_games, "GameId", call.number("GameId"));
    // An unknown GameId and someone else's game get the same refusal.
    if (index < 0 || m_games.at(index).value(QLatin1String("CreateUser")).toInteger() != me())
        return refused(QStringLiteral("只能修改自己创建的比赛"));
    QJsonObject &game = m_games[index];
    for (const char *key : {"GameName", "GameType", "GameDate", "Intro", "Creater", "CheckCode", "Address",
                            "Country", "Province", "City"}) {
        // has() checks only that the key is present, so a key sent with an empty value clears that
        // field, and an absent key leaves it as it was.
        if (call.has(key))
            game[QLatin1String(key)] = call.text(key);
    }
    for (const char *key : {"IsLimited", "PCount"}) {
        if (call.has(key))
            game[QLatin1String(key)] = call.number(key);
    }
    return ok(game);
}

TestServerState::Answer TestServerState::setGameStation(const Call &call)
{
    const qint64 id = call.number("GameId");
    const qint64 station = call.number("Station");
    const qsizetype index = indexOf(m_games, "GameId", id);
    if (index < 0 || m_games.at(index).value(QLatin1String("CreateUser")).toInteger() != me())
        return refused(QStringLiteral("只能设置自己创建的比赛"));
    // Station is checked after ownership, so a caller who does not own the game gets the ownership
    // refusal even when the station is also out of range; only 1, 2 and 3 pass.
    if (station < 1 || station > 3)
        return refused(QStringLiteral("比赛状态不正确"));
    m_games[index][QLatin1String("Station")] = station;
    // The status step reads the outcome from inside "Data".
    return ok(QJsonObject{{"Success", 1}, {"GameId", id}, {"Station", station}});
}

TestServerState::Answer TestServerState::joinedGames(const Call &)
{
    return ok(array(filtered(m_games, [this](const QJsonObject &game) {
        return hasJoined(game[QLatin1String("GameId")].toInteger());
    })));
}

TestServerState::Answer TestServerState::createdGames(const Call &)
{
    return ok(array(filtered(m_games, [this](const QJsonObject &game) {
        return game[QLatin1String("CreateUser")].toInteger() == me();
    })));
}

TestServerState::Answer TestServerState::searchGames(const Call &call)
{
    const QString name = call.text("GameName").trimmed();
    // QString::contains matches an empty name, so an empty GameName with no place keys returns
    // every game, page by page through PageNum.
    return ok(page(filtered(m_games,
                            [&](const QJsonObject &game) {
                                return game[QLatin1String("GameName")].toString().contains(
                                           name, Qt::CaseInsensitive) &&
                                       call.sameOrUnasked("Country", game[QLatin1String("Country")]) &&
                                       call.sameOrUnasked("Province", game[QLatin1String("Province")]) &&
                                       call.sameOrUnasked("City", game[QLatin1String("City")]);
                            }),
                   call.text("PageNum")));
}

TestServerState::Answer TestServerState::joinGame(const Call &call)
{
    const qint64 id = call.number("GameId");
    const qsizetype index = indexOf(m_games, "GameId", id);
    if (index < 0)
        return refused(QStringLiteral("比赛不存在"));
    QJsonObject &game = m_games[index];
    const QString password = game.value(QLatin1String("CheckCode")).toString();
    // The code is checked before membership, so even a player who already joined must send it
    // again; a game with an empty CheckCode takes any code.
    if (!password.isEmpty() && call.text("CheckCode") != password)
        return refused(QStringLiteral("密码不正确"));
    // Joining twice returns the game unchanged and adds no second ranking row.
    if (hasJoined(id))
        return ok(game);
    // Station 3 closes the game to newcomers only; a player who already joined still gets the game
    // back.
    if (game.value(QLatin1String("Station")).toInteger() == 3)
        return refused(QStringLiteral("比赛已结束"));
    const qint64 limit = game.value(QLatin1String("PCount")).toInteger();
    const qint64 joined = game.value(QLatin1String("BCount")).toInteger();
    // A PCount of 0 or less means no limit; with PCount 10 and BCount 10 the join is refused.
    if (limit > 0 && joined >= limit)
        return refused(QStringLiteral("参赛人数已满"));
    // operator[] creates an empty ranking for a game that has none yet.
    QList<QJsonObject> &ranking = m_rankings[id];
    qint64 nextRow = 1;
    // IIDD stays unique across every game's ranking: the highest nextId over all the lists is
    // taken, and it is never below 1.
    for (const QList<QJsonObject> &rows : std::as_const(m_rankings))
        nextRow = std::max(nextRow, nextId(rows, "IIDD"));
    // FinalRanking is set to the list size plus one, so a newcomer is last until refreshRanking
    // runs.
    ranking.append(QJsonObject{{"IIDD", nextRow},
                               {"GameId", id},
                               {"UserId", me()},
                               {"NickName", m_user.value(QLatin1String("NickName"))},
                               {"FinalRanking", qint64(ranking.size() + 1)},
                               {"Scores", 0},
                               {"Lengths", 0},
                               {"Times", 0},
                               {"IsFinished", 0},
                               {"JoinTime", now()},
                               {"StartTime", ""},
                               {"EndTime", ""},
                               {"LastPoint", 0}});
    game[QLatin1String("BCount")] = joined + 1;
    return ok(game);
}

TestServerState::Answer TestServerState::gameInfo(const Call &call)
{
    const qsizetype index = indexOf(m_games, "GameId", call.number("GameId"));
    if (index < 0)
        return refused(QStringLiteral("比赛不存在"));
    return ok(m_games[index]);
}

TestServerState::Answer TestServerState::gameRanking(const Call &call)
{
    // A game with no ranking rows, or a GameId with no game, gives an empty array and not a
    // refusal.
    return ok(array(m_rankings.value(call.number("GameId"))));
}

TestServerState::Answer TestServerState::refreshRanking(const Call &call)
{
    const qint64 id = call.number("GameId");
    if (indexOf(m_games, "GameId", id) < 0)
        return refused(QStringLiteral("比赛不存在"));
    QList<QJsonObject> &ranking = m_rankings[id];
    // The reordering is written into m_rankings, so later gameRanking calls show the new places.
    placeByScore(ranking);
    return ok(array(ranking));
}

TestServerState::Answer TestServerState::gamePoints(const Call &call)
{
    return ok(array(m_gamePoints.value(call.number("GameId"))));
}

// Sets the point at OrderId: the next one appends, an earlier one is replaced. There is no call that deletes
// points, so a route only grows or changes in place.
TestServerState::Answer TestServerState::addGamePoint(const Call &call)
{
    const qint64 id = call.number("GameId");
    const qsizetype index = indexOf(m_games, "GameId", id);
    if (index < 0)
        return refused(QStringLiteral("比赛不存在"));
    if (m_games.at(index).value(QLatin1String("CreateUser")).toInteger() != me())
        return refused(QStringLiteral("不是比赛的创建者"));
    QList<QJsonObject> &points = m_gamePoints[id];
    const qint64 order = call.number("OrderId");
    // OrderId must lie in 0..size: with 3 points, 3 appends a point, 0 to 2 replace one, and 4 or
    // -1 are refused.
    if (order < 0 || order > points.size())
        return refused(QStringLiteral("点标顺序不对"));
    const QJsonObject point{
        {"OrderId", order}, {"Lat", call.text("Lat").toDouble()}, {"Lng", call.text("Lng").toDouble()}};
    if (order == points.size())
        points.append(point);
    else
        points[order] = point;
    return ok(point);
}

void TestServerState::placeByScore(QList<QJsonObject> &ranking)
{
    // Finishers first, each group by score.
    std::stable_sort(ranking.begin(), ranking.end(), [](const QJsonObject &a, const QJsonObject &b) {
        const auto key = [](const QJsonObject &row) {
            // Pairs compare the finished flag first and the score second, and the > comparison
            // puts higher values first. A finisher with 10 therefore ranks above an unfinished row
            // with 50, and stable_sort keeps join order among ties.
            return std::pair(row[QLatin1String("IsFinished")].toInteger() != 0,
                             row[QLatin1String("Scores")].toInteger());
        };
        return key(a) > key(b);
    });
    // Places are 1-based, following the sorted order.
    for (qsizetype place = 0; place < ranking.size(); ++place)
        ranking[place][QLatin1String("FinalRanking")] = qint64(place + 1);
}
