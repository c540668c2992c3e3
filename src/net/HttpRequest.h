#pragma once

#include "net/UrlValue.h"
#include "platform/http/HttpClient.h"

class QObject;
class ServerCall;

// The REST client: one operation per server call. Each reads the session token afresh, sends one GET and
// reports through its callbacks, on the main thread and only while `context` lives. `Completed` gets the
// parsed reply envelope, or an undefined value for an empty body. A call whose operation takes no `Fail`
// drops its failures; any callback may be empty.
//
// Values are written in their plain text form, each percent-encoded on its own (see UrlValue); a missing
// server value is "(null)".
class HttpRequest
{
public:
    using Completed = platform::HttpClient::Completed;
    using Fail = platform::HttpClient::Fail;
    using Progress = platform::HttpClient::Progress;

    // KX_Users
    // The login with a stored device code; its token segment is the word "token".
    static void getTokenRequestWithImeiCode(QObject *context, const UrlValue &imeiCode, Completed completed);
    static void getTokenRequestWithImeiCode(QObject *context, const UrlValue &imeiCode, Completed completed,
                                            Fail fail, Progress progress = nullptr);
    static void LoginWithwxCode(QObject *context, const UrlValue &wxCode, const UrlValue &imei,
                                Completed completed, Fail fail = nullptr, Progress progress = nullptr);
    static void logoutWithCompleted(QObject *context, Completed completed, Fail fail = nullptr,
                                    Progress progress = nullptr);
    static void getUserinformationByUserID(QObject *context, const UrlValue &userId, Completed completed,
                                           Fail fail = nullptr, Progress progress = nullptr);
    // The server answers for the session's user; the id is not sent.
    static void getTheInformationAfterSuccessfulLoginWithUserID(QObject *context, const UrlValue &userId,
                                                                Completed completed, Fail fail = nullptr,
                                                                Progress progress = nullptr);
    static void settingUserInfomationWithWeigths(QObject *context, qint64 weights, qint64 heights,
                                                 const UrlValue &birthDay, qint64 oldYears,
                                                 Completed completed, Fail fail = nullptr,
                                                 Progress progress = nullptr);
    // Mobile numbers and SMS codes travel as text: a leading zero or "+86" is kept.
    static void getMobileCheckCodeWithMobile(QObject *context, const UrlValue &mobile, Completed completed,
                                             Fail fail = nullptr, Progress progress = nullptr);
    static void updateMobileWithMobile(QObject *context, const UrlValue &mobile, const UrlValue &verifyCode,
                                       Completed completed, Fail fail = nullptr, Progress progress = nullptr);
    static void QuerySignRewardWithCompleted(QObject *context, Completed completed, Fail fail = nullptr,
                                             Progress progress = nullptr);
    static void getSignRewardWithCompleted(QObject *context, Completed completed, Fail fail = nullptr,
                                           Progress progress = nullptr);
    static void getRewardMsgListWithPageNum(QObject *context, qint64 pageNum, Completed completed,
                                            Fail fail = nullptr, Progress progress = nullptr);
    static void getTheRewardWithIIDD(QObject *context, const UrlValue &iidd, Completed completed,
                                     Fail fail = nullptr, Progress progress = nullptr);

    // KX_User_Static
    static void getUserStaticInfoRequestWithUserId(QObject *context, const UrlValue &userId,
                                                   Completed completed);
    static void buyGoldWithGold(QObject *context, const UrlValue &gold, Completed completed,
                                Fail fail = nullptr);
    static void buyDiamondWithDiamond(QObject *context, const UrlValue &diamond, Completed completed,
                                      Fail fail = nullptr);
    static void buyPowerWithPower(QObject *context, const UrlValue &power, Completed completed,
                                  Fail fail = nullptr);

    // KX_User_Friends
    static void getUserFriendInfoRequestWithCompleted(QObject *context, Completed completed,
                                                      Fail fail = nullptr, Progress progress = nullptr);
    static void getRunnersInfoWithMinLat(QObject *context, const UrlValue &minLat, const UrlValue &minLng,
                                         const UrlValue &maxLat, const UrlValue &maxLng, const UrlValue &sex,
                                         const UrlValue &oldYears, const UrlValue &lastTime,
                                         Completed completed, Fail fail = nullptr,
                                         Progress progress = nullptr);
    static void addFriendWithFromUserId(QObject *context, const UrlValue &fromUserId,
                                        const UrlValue &toUserId, const UrlValue &message,
                                        Completed completed, Fail fail = nullptr,
                                        Progress progress = nullptr);

    // KX_Persons
    static void getAllPersonInfoWithCompleted(QObject *context, Completed completed);

    // KX_User_Person
    // The server answers for the session's user; only the character id is sent.
    static void getSelectedUserPersonInfoWithUserId(QObject *context, const UrlValue &userId,
                                                    const UrlValue &personId, Completed completed);
    static void getCurrentPersonInfoWithUserId(QObject *context, qint64 userId, qint64 personId,
                                               Completed completed, Fail fail = nullptr,
                                               Progress progress = nullptr);
    static void getUserAllPersonInfoWithUserID(QObject *context, const UrlValue &userId, Completed completed,
                                               Fail fail = nullptr);
    static void selectPersonWithPersonId(QObject *context, const UrlValue &personId, Completed completed,
                                         Fail fail = nullptr);
    static void getUpgradePersonWithPersonId(QObject *context, const UrlValue &personId, Completed completed,
                                             Fail fail = nullptr);
    static void buyPersonWithPersonId(QObject *context, const UrlValue &personId, Completed completed,
                                      Fail fail = nullptr);

    // KX_Person_Levels
    static void getPersonLevelWithCompleted(QObject *context, Completed completed, Fail fail = nullptr);
    static void getPersonLevelWithPersonId(QObject *context, const UrlValue &personId, Completed completed,
                                           Fail fail = nullptr);

    // KX_Advices: the feedback form, a POST of {"1": contact, "2": advice}. Its outcome is only logged: the
    // callbacks are accepted and never called, and the request runs on after the caller is gone.
    static void sendFeedbackWithAdivce(QObject *context, const QString &advice, const QString &contact,
                                       Completed completed = nullptr, Fail fail = nullptr,
                                       Progress progress = nullptr);

    // KX_JiJie
    static void createJijieWithTitle(QObject *context, const UrlValue &title, const UrlValue &adrLat,
                                     const UrlValue &adrLng, const UrlValue &adrText,
                                     const UrlValue &adrProvince, const UrlValue &adrCity,
                                     const UrlValue &adrDistrict, const UrlValue &types,
                                     const UrlValue &jjDateTime, const UrlValue &limitSex,
                                     const UrlValue &limitOldFrom, const UrlValue &limitOldTo,
                                     Completed completed, Fail fail = nullptr, Progress progress = nullptr);
    static void getJijielingWithProvince(QObject *context, const UrlValue &province, const UrlValue &city,
                                         const UrlValue &district, qint64 pageNo, Completed completed,
                                         Fail fail = nullptr, Progress progress = nullptr);
    static void getJijielingWithMinLat(QObject *context, const UrlValue &minLat, const UrlValue &minLng,
                                       const UrlValue &maxLat, const UrlValue &maxLng, qint64 pageNo,
                                       Completed completed, Fail fail = nullptr, Progress progress = nullptr);
    static void getJijieOrderInfoWithIIDD(QObject *context, const UrlValue &iidd, Completed completed,
                                          Fail fail = nullptr, Progress progress = nullptr);

    // KX_Games
    static void
    createGameInfoWithGameName(QObject *context, const UrlValue &gameName, const UrlValue &gameType,
                               const UrlValue &gameDate, const UrlValue &intro, int isLimited, int pCount,
                               const UrlValue &creater, const UrlValue &checkCode, const UrlValue &address,
                               const UrlValue &country, const UrlValue &province, const UrlValue &city,
                               Completed completed, Fail fail = nullptr, Progress progress = nullptr);
    // The password goes as text, as in createGameInfoWithGameName, so "0123" stays "0123".
    static void editGameWithGameId(QObject *context, qint64 gameId, const UrlValue &gameName,
                                   const UrlValue &gameDate, const UrlValue &intro, qint64 isLimited,
                                   const UrlValue &creater, const UrlValue &checkCode,
                                   const UrlValue &address, const UrlValue &country, const UrlValue &province,
                                   const UrlValue &city, Completed completed, Fail fail = nullptr,
                                   Progress progress = nullptr);
    // Two names for the same request, one taking the game id as a server value, one as an integer.
    static void setGameStationWithGameId(QObject *context, const UrlValue &gameId, qint64 station,
                                         Completed completed, Fail fail = nullptr,
                                         Progress progress = nullptr);
    static void setGameStationWithGameID(QObject *context, qint64 gameId, qint64 station, Completed completed,
                                         Fail fail = nullptr, Progress progress = nullptr);
    static void getDidAddGameWithCompleted(QObject *context, Completed completed, Fail fail = nullptr,
                                           Progress progress = nullptr);
    static void getTheCreatedGameWithCompleted(QObject *context, Completed completed, Fail fail = nullptr,
                                               Progress progress = nullptr);
    static void searchTheCreatedGameWithGameName(QObject *context, const UrlValue &gameName,
                                                 const UrlValue &country, const UrlValue &province,
                                                 const UrlValue &city, qint64 pageNum, Completed completed,
                                                 Fail fail = nullptr, Progress progress = nullptr);
    static void joinGameWithGameId(QObject *context, const UrlValue &gameId, const UrlValue &checkCode,
                                   Completed completed, Fail fail = nullptr, Progress progress = nullptr);
    static void getGameInfoWithGameId(QObject *context, const UrlValue &gameId, Completed completed,
                                      Fail fail = nullptr, Progress progress = nullptr);
    // The same request as getGameInfoWithGameId.
    static void getMyGameStatusWithGameId(QObject *context, const UrlValue &gameId, Completed completed,
                                          Fail fail = nullptr, Progress progress = nullptr);
    static void getGameRankingWithGameId(QObject *context, const UrlValue &gameId, Completed completed,
                                         Fail fail = nullptr, Progress progress = nullptr);
    static void refreshFianlRankingWithGameId(QObject *context, const UrlValue &gameId, Completed completed,
                                              Fail fail = nullptr, Progress progress = nullptr);

    // KX_Fields
    static void getFieldsWithCity(QObject *context, const UrlValue &city, const UrlValue &lng,
                                  const UrlValue &lat, Completed completed, Fail fail = nullptr,
                                  Progress progress = nullptr);
    // Despite its name, lists the sports fields of a city.
    static void createYuePaoInfoWithCity(QObject *context, const UrlValue &city, Completed completed,
                                         Fail fail = nullptr, Progress progress = nullptr);

    // KX_Points
    static void getFieldPiontWithFieldId(QObject *context, const UrlValue &fieldId, Completed completed,
                                         Fail fail = nullptr, Progress progress = nullptr);

    // KX_YuePao
    static void createYuePaoInfoWithType(QObject *context, const UrlValue &type, const UrlValue &fieldId,
                                         const UrlValue &startPointNo, Completed completed,
                                         Fail fail = nullptr, Progress progress = nullptr);

private:
    static void send(QObject *context, const ServerCall &call, Completed completed, Fail fail = nullptr,
                     Progress progress = nullptr);
};
