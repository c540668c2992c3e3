#pragma once
// The server's answers about the player that tests script: the login information with its friends ranking, and a
// player's wallet.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace playerReplies {

inline const QString loginInfoRoute = "/api/*/KX_Users/GetLoginInfoByUserId";
inline const QString walletRoute = "/api/*/KX_User_Static/GetUserStaticByUserId";

inline QJsonObject friendRow(qint64 userId, const QString &name, qint64 personId)
{
    return {{"UserID", userId},
            {"NickName", name},
            {"HeadImgUrl", QString("file:///heads/%1.png").arg(userId)},
            {"PersonId", personId},
            {"Scores", 1000 - userId % 1000},
            {"Lengths", 500 + userId % 1000},
            {"Lifes", "8"},
            {"Sex", 2}};
}

// Friends 10000 + n for n = 1 .. count, named "跑友n"; the player, 10001, is the first row.
inline QJsonArray friendRows(int count)
{
    QJsonArray rows;
    for (int n = 1; n <= count; ++n)
        rows.append(friendRow(10000 + n, QString("跑友%1").arg(n), 1 + n % 4));
    return rows;
}

// The login information of the player 10001, 林晓峰, a school player when `schoolMode` is 1.
inline QJsonObject loginInfo(const QJsonArray &friends, int schoolMode = 0)
{
    const QJsonObject user{{"UserID", 10001},
                           {"NickName", "林晓峰"},
                           {"HeadImgUrl", "http://127.0.0.1:1/heads/10001.png"},
                           {"IsSchoolMode", schoolMode},
                           {"Level_Lengh", 3000}};
    const QJsonObject schoolRun{{"UserId", 10001}, {"Sex", "男"},     {"SchoolId", "S-3"}, {"MinSpeed", 2},
                                {"MaxSpeed", 8.5}, {"Lengths", 3000}, {"IsNeedPhoto", 1}};
    return {{"Success", 1},
            {"Data", QJsonObject{{"FriendInfos", friends},
                                 {"User", user},
                                 {"UserStatic", QJsonObject{{"Powers", 3}}},
                                 {"SchoolRun", schoolRun}}}};
}

// The player's wallet: 12800 gold coins, 520 diamonds, that stamina (none when undefined) and character.
inline QJsonObject wallet(const QJsonValue &powers, qint64 personId = 3)
{
    QJsonObject figures{
        {"GoldCoins", 12800}, {"Diamonds", 520}, {"LastPersonId", personId}, {"UserId", 10001}};
    if (!powers.isUndefined())
        figures.insert("Powers", powers);
    return {{"Success", 1},
            {"Data", QJsonObject{{"HeadImgUrl", "http://127.0.0.1:1/heads/10001.png"},
                                 {"NickName", "林晓峰"},
                                 {"Data", figures}}}};
}

} // namespace playerReplies
