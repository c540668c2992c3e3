#pragma once
// The local server's world: one signed-in player, the other players around them, their wallets, friends,
// characters, reward messages, games, gathering orders, sports fields and together runs. It answers every
// call whose reply depends on a value sent or on an earlier call, so that a purchase shows in the next
// wallet, a new friend in the next friends list and a created game in the next game list.
//
// The world starts from the fixture files, each holding the data once:
//   KX_Users/Login                      the session; its "RewardMsgCount" is counted afresh
//   KX_Users/GetLoginInfoByUserId       "User" and "SchoolRun"; the friends and the wallet are added per
//   reply KX_Users/GetRewardMsgLists          every reward message of the player, served ten a page
//   KX_User_Static/GetUserStaticByUserId  every player's statistics, keyed by user id
//   KX_User_Friends/GetFriendInfos      the friends ranking; GetUserByLatLng: every other player nearby
//   KX_Persons/Get, KX_Person_Levels/Get, KX_User_Person/GetByUserId  characters, their levels and prices,
//                                       and the ones the player owns
//   KX_Games/SearchGames                every game; GetGameRankingByGameId: the players of each game, keyed
//                                       by game id (a game is joined when the player has a row in it)
//   KX_Games/GetGamePointsByGameId      the route of each game, keyed by game id, rows in OrderId order; the
//                                       creator sets one point at a time (AddGamePoints)
//   KX_JiJie/GetJiJieByShengShiQu       every gathering order
//   KX_Fields/GetFieldsByCity, KX_Points/Get  every sports field and the points of each
// Runs need no file: a start gets a new run id, a school run and a game's race their points on the sample lap
// (moved to where the runner is when that is far from it), and diamonds paid during a run come out of the
// wallet. A run's report is read back through its key, and its numbers count once per key in the player's
// statistics. A missing file leaves that part of the world empty.

#include "support/FakeServer.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <functional>
#include <mutex>
#include <optional>

class TestServerState
{
public:
    struct Answer
    {
        bool success = true;
        QJsonValue data;
        QString error;
    };

    // A run report as the server read it back from its key.
    struct RunReport
    {
        QString action; // "EndRun", "EndRunForSchool" or "EndRunForYuePao"
        QString runId;
        QString key;
        qint64 scores = 0;
        qint64 coins = 0;
        qint64 seconds = 0;
        qint64 metres = 0;
        qint64 diamonds = 0;
        qint64 treasures = 0;
        // The key was reported before: nothing was counted.
        bool again = false;
    };
    using Log = std::function<void(const QString &line)>;

    // fixtures: "Controller/Action" → the file's JSON.
    explicit TestServerState(const QHash<QString, QJsonValue> &fixtures, Log log = nullptr);

    bool handles(const QString &action) const;
    // Safe to call from several server threads at once.
    Answer answer(const QString &action, const FakeServer::Request &request);
    // Every valid run report received, in order.
    QList<RunReport> runReports() const;
    // The mode a run this server started was started in ("Running", "IsSchool" or "GameRace"), empty for any
    // other id.
    QString runMode(const QString &runId);
    // The SMS code last "sent" to that mobile number and not used yet; empty when none waits.
    QString smsCodeSentTo(const QString &mobile);

private:
    struct Call;
    using Handler = Answer (TestServerState::*)(const Call &);
    static const QHash<QString, Handler> &handlers();

    // KX_Users
    Answer login(const Call &call);
    Answer loginInfo(const Call &call);
    Answer userById(const Call &call);
    Answer updateUserInfo(const Call &call);
    Answer mobileVerify(const Call &call);
    Answer updateMobile(const Call &call);
    Answer rewardMessages(const Call &call);
    Answer claimReward(const Call &call);
    // KX_User_Static
    Answer statistics(const Call &call);
    Answer buyGold(const Call &call);
    Answer buyDiamond(const Call &call);
    Answer buyPower(const Call &call);
    // KX_User_Friends
    Answer friendInfos(const Call &call);
    Answer runners(const Call &call);
    Answer addFriend(const Call &call);
    // KX_User_Person and KX_Person_Levels
    Answer showPerson(const Call &call);
    Answer buyPerson(const Call &call);
    Answer upgradePerson(const Call &call);
    Answer selectPerson(const Call &call);
    Answer ownedPersons(const Call &call);
    Answer ownedPerson(const Call &call);
    Answer personLevels(const Call &call);
    // KX_Games
    Answer addGame(const Call &call);
    Answer editGame(const Call &call);
    Answer setGameStation(const Call &call);
    Answer joinedGames(const Call &call);
    Answer createdGames(const Call &call);
    Answer searchGames(const Call &call);
    Answer joinGame(const Call &call);
    Answer gameInfo(const Call &call);
    Answer gameRanking(const Call &call);
    Answer refreshRanking(const Call &call);
    Answer gamePoints(const Call &call);
    Answer addGamePoint(const Call &call);
    // KX_JiJie
    Answer addOrder(const Call &call);
    Answer ordersByRegion(const Call &call);
    Answer ordersInBox(const Call &call);
    Answer orderById(const Call &call);
    // KX_Fields, KX_Points, KX_YuePao
    Answer fieldsByCity(const Call &call);
    Answer fieldsNear(const Call &call);
    Answer fieldPoints(const Call &call);
    Answer addTogetherRun(const Call &call);
    // KX_Runs, and the diamonds a run charges
    Answer startRun(const Call &call);
    Answer startSchoolRun(const Call &call);
    bool hasJoinedGameUnderWay() const;
    // The sample lap's points near the position the call sends; none without a position.
    static std::optional<QJsonArray> lapPointsNear(const Call &call);
    Answer raceProgress(const Call &call);
    Answer reduceDiamonds(const Call &call);
    Answer endRun(const Call &call);
    Answer finishGame(const Call &call);

    qint64 me() const;
    QJsonObject myWallet() const;
    void setMyWallet(const QJsonObject &wallet);
    // Takes the price from the wallet, or says why it cannot.
    bool pay(const QString &currency, qint64 price, Answer *refusal);
    QJsonObject purchaseReply() const;
    QJsonObject startReply(const QJsonArray &points, const QString &mode);
    QJsonObject personReply(const QJsonObject &levelRow) const;
    void addToWallet(const QString &key, qint64 amount);
    QJsonObject levelRow(qint64 personId, qint64 level) const;
    // The character the player runs with, in the wallet and in the player's own ranking row.
    void makeCurrentPerson(const QJsonObject &levelRow);
    bool hasJoined(qint64 gameId) const;
    // Numbers a game's rows by place: finishers first, each group by score.
    static void placeByScore(QList<QJsonObject> &ranking);

    Log m_log;
    mutable std::mutex m_mutex;
    QJsonObject m_session;
    QJsonObject m_user;
    QJsonObject m_schoolRun;
    QHash<qint64, QJsonObject> m_statistics; // by user id
    QList<QJsonObject> m_friends;
    QList<QJsonObject> m_runners;
    QList<QJsonObject> m_rewards;
    QList<QJsonObject> m_persons;
    QList<QJsonObject> m_levels;
    QList<QJsonObject> m_owned;
    QList<QJsonObject> m_games;
    QHash<qint64, QList<QJsonObject>> m_rankings;   // by game id
    QHash<qint64, QList<QJsonObject>> m_gamePoints; // by game id, each list in OrderId order
    QList<QJsonObject> m_orders;
    QList<QJsonObject> m_fields;
    QList<QJsonObject> m_points;
    QString m_mobileAwaitingCode;
    qint64 m_nextTogetherRunId = 6001;
    qint64 m_nextRunId = 9001;
    QList<RunReport> m_runReports;
    QHash<QString, QJsonObject> m_reportAnswers; // by key: what its first report was answered
    QHash<QString, QString> m_runModes;          // by run id
};
