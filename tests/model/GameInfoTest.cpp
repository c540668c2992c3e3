/*
 * Checks how GameInfo reads a reply's "Data". fromData yields a game only from an object.
 * listFromData yields a list from an array, from null or from a missing Data, and no list from
 * anything else. withStation replaces only "Station" and keeps every other key.
 */
#include "model/GameInfo.h"

#include "support/JsonText.h"

#include <QJsonObject>
#include <gtest/gtest.h>
#include <optional>

namespace {

// The reply's "Data" as JSON text; nullptr for a reply without one.
QJsonValue dataOf(const char *json)
{
    // Mapping nullptr to Undefined keeps "no Data" apart from a JSON null, which the list reader
    // treats the same but the parser would give differently.
    return json ? parsedJson(json) : QJsonValue(QJsonValue::Undefined);
}

TEST(GameInfoTest, AGameIsReadFromAnObjectOnly)
{
    // A nullopt gameId means no game is expected. "{}" still gives a game, with id 0, and the text
    // "58" reads as 58.
    const struct
    {
        const char *data;
        std::optional<qint64> gameId;
    } cases[] = {
        {R"({"GameId": 57, "GameName": "寻宝赛"})", 57},
        {R"({"GameId": "58"})", 58},
        {"{}", 0},
        {R"([{"GameId": 57}])", std::nullopt},
        {"57", std::nullopt},
        {R"("寻宝赛")", std::nullopt},
        {"null", std::nullopt},
        {nullptr, std::nullopt},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.data ? each.data : "no Data");
        const std::optional<GameInfo> game = GameInfo::fromData(dataOf(each.data));
        // ASSERT stops the case before *each.gameId is dereferenced when no game was expected.
        ASSERT_EQ(game.has_value(), each.gameId.has_value());
        if (game)
            EXPECT_EQ(game->GameId(), *each.gameId);
    }
}

// A player with no games may get no list at all; anything else but an array is no list.
TEST(GameInfoTest, AListOfGamesIsAnArrayOrNoneAtAll)
{
    // Only the array's objects are kept, in order, so the 7 and the null drop out and the ids are
    // 2, 1. An object, a text, 0 and false give no list.
    const struct
    {
        const char *data;
        std::optional<QList<qint64>> gameIds;
    } cases[] = {
        {R"([{"GameId": 2}, 7, null, {"GameId": 1}])", QList<qint64>{2, 1}},
        {"[]", QList<qint64>{}},
        {"null", QList<qint64>{}},
        {nullptr, QList<qint64>{}},
        {R"({"GameId": 1})", std::nullopt},
        {R"("暂无比赛")", std::nullopt},
        {"0", std::nullopt},
        {"false", std::nullopt},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.data ? each.data : "no Data");
        const std::optional<QList<GameInfo>> games = GameInfo::listFromData(dataOf(each.data));
        ASSERT_EQ(games.has_value(), each.gameIds.has_value());
        if (!games)
            continue;
        QList<qint64> ids;
        for (const GameInfo &game : *games)
            ids.append(game.GameId());
        EXPECT_EQ(ids, *each.gameIds);
    }
}

TEST(GameInfoTest, AGameAtANewStageKeepsEveryOtherField)
{
    const QJsonObject held{{"GameId", 57}, {"GameName", "寻宝赛"}, {"CheckCode", "0012"}, {"Station", "1"}};
    QJsonObject started = held;
    started.insert("Station", 2);

    // The station held as the text "1" becomes the number 2, and the result equals the same object
    // with only "Station" replaced.
    EXPECT_EQ(GameInfo(held).withStation(2), GameInfo(started));
    EXPECT_EQ(GameInfo(held).withStation(2).value("Station"), QJsonValue(2))
        << "a number, as the server sets it";
    // A default GameInfo gains just the "Station" key.
    EXPECT_EQ(GameInfo().withStation(3), GameInfo(QJsonObject{{"Station", 3}}));
}

} // namespace
