/*
 * Checks GameSummary's pure functions: the eleven title and value rows it builds from a game's
 * JSON, the height of each row index, and the QR image of a game's join link. rowsWithValues keeps
 * the titles in one place, so each case lists only its values.
 */
#include "games/GameSummary.h"

#include "platform/app/BuildSettings.h"
#include "util/CreateQRCode.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

using Row = GameSummary::Row;

// Pairs the eleven fixed titles with values by index, so `values` needs at least eleven entries.
QList<Row> rowsWithValues(const QStringList &values)
{
    const QStringList titles = {"名称",   "组别",   "扫一扫加入比赛", "日期", "密码", "级别",
                                "公开赛", "举办方", "区域",           "地址", "简介"};
    QList<Row> rows;
    for (int index = 0; index < titles.size(); ++index)
        rows.append({titles[index], values[index]});
    return rows;
}

} // namespace

// The sixth and ninth values are the same fixed texts in every case, and the third and seventh are
// always empty. Null or absent fields give "", numbers are shown as their decimal text, and City
// is not shown in any row.
TEST(GameSummaryTest, RowsShowTheGameAndTheFixedTexts)
{
    const struct
    {
        const char *name;
        QJsonObject game;
        QStringList values;
    } cases[] = {
        {
            .name = "a whole game",
            .game = {{"GameId", 57},
                     {"GameName", "深圳湾寻宝赛"},
                     {"GameType", "亲子组"},
                     {"GameDate", "2026-12-20 08:30"},
                     {"CheckCode", "0012"},
                     {"Creater", "跑团小王"},
                     {"Address", "南山区日出剧场"},
                     {"Intro", "沿海边跑五个点"},
                     {"City", "深圳"},
                     {"Station", 1}},
            .values = {"深圳湾寻宝赛", "亲子组", "", "2026-12-20 08:30", "0012", "级别", "", "跑团小王",
                       "区域", "南山区日出剧场", "沿海边跑五个点"},
        },
        {
            .name = "missing and null values",
            .game = {{"GameId", 58}, {"GameName", QJsonValue::Null}, {"CheckCode", ""}},
            .values = {"", "", "", "", "", "级别", "", "", "区域", "", ""},
        },
        {
            .name = "numbers where texts are expected",
            .game = {{"GameName", 2026}, {"CheckCode", 1234}, {"GameType", 3}},
            .values = {"2026", "3", "", "", "1234", "级别", "", "", "区域", "", ""},
        },
        {
            .name = "no game at all",
            .game = {},
            .values = {"", "", "", "", "", "级别", "", "", "区域", "", ""},
        },
    };
    for (const auto &each : cases) {
        const QList<Row> rows = GameSummary::rows(GameInfo(each.game));
        EXPECT_EQ(rows, rowsWithValues(each.values)) << each.name;
        // A JSON null must give an empty value, never the word null.
        for (const Row &row : rows)
            EXPECT_FALSE(row.value.contains("null")) << each.name << " " << row.title.toStdString();
    }
}

// Every row is 44 except row 0 at 50 and row 8 at 55.
TEST(GameSummaryTest, RowHeights)
{
    QList<double> heights;
    for (int row = 0; row < 11; ++row)
        heights.append(GameSummary::rowHeight(row));
    EXPECT_EQ(heights, (QList<double>{50, 44, 44, 44, 44, 44, 44, 44, 55, 44, 44}));
}

// The image must encode shareSite plus the join path with the id. An id sent as a number or as
// text gives the same image, while no id, 0, a negative number, an empty string or null gives a
// null image.
TEST(GameSummaryTest, QrCodeIsTheJoinLinkOfAGameWithAnId)
{
    const CreateQRCode codes;
    const QImage joinGame57 =
        codes.qrCodeImageWithString(platform::BuildSettings::shareSite() + "/Home/show?Type=Game&Value=57");
    ASSERT_FALSE(joinGame57.isNull());
    EXPECT_EQ(GameSummary::qrCode(GameInfo(QJsonObject{{"GameId", 57}})), joinGame57);
    EXPECT_EQ(GameSummary::qrCode(GameInfo(QJsonObject{{"GameId", "57"}})), joinGame57)
        << "an id sent as text";

    for (const QJsonObject &withoutId :
         {QJsonObject{}, QJsonObject{{"GameName", "x"}}, QJsonObject{{"GameId", 0}},
          QJsonObject{{"GameId", -3}}, QJsonObject{{"GameId", ""}},
          QJsonObject{{"GameId", QJsonValue::Null}}})
        EXPECT_TRUE(GameSummary::qrCode(GameInfo(withoutId)).isNull())
            << QJsonDocument(withoutId).toJson().data();
}
