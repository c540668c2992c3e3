#include "net/HttpRequest.h"

#include "net/ServerCall.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>

using platform::HttpClient;
using platform::HttpError;

namespace {

const QString users = QStringLiteral("KX_Users");
const QString userStatic = QStringLiteral("KX_User_Static");
const QString userFriends = QStringLiteral("KX_User_Friends");
const QString persons = QStringLiteral("KX_Persons");
const QString userPerson = QStringLiteral("KX_User_Person");
const QString personLevels = QStringLiteral("KX_Person_Levels");
const QString advices = QStringLiteral("KX_Advices");
const QString jiJie = QStringLiteral("KX_JiJie");
const QString games = QStringLiteral("KX_Games");
const QString fields = QStringLiteral("KX_Fields");
const QString points = QStringLiteral("KX_Points");
const QString yuePao = QStringLiteral("KX_YuePao");

// A reply as one log line.
QByteArray replyText(const QJsonValue &reply)
{
    if (reply.isObject())
        return QJsonDocument(reply.toObject()).toJson(QJsonDocument::Compact);
    if (reply.isArray())
        return QJsonDocument(reply.toArray()).toJson(QJsonDocument::Compact);
    return QByteArrayLiteral("(null)");
}

} // namespace

void HttpRequest::send(QObject *context, const ServerCall &call, Completed completed, Fail fail,
                       Progress progress)
{
    // One status line per failure, with neither the token nor the values, which may be credentials.
    Fail logged = [what = call.logText(), fail = std::move(fail)](const HttpError &error) {
        qInfo().noquote() << "GET" << what << "failed:" << error.message;
        if (fail)
            fail(error);
    };
    HttpClient::get(context, call.url(), {std::move(completed), std::move(logged), std::move(progress)});
}

// KX_Users

void HttpRequest::getTokenRequestWithImeiCode(QObject *context, const UrlValue &imeiCode, Completed completed)
{
    getTokenRequestWithImeiCode(context, imeiCode, std::move(completed), nullptr);
}

void HttpRequest::getTokenRequestWithImeiCode(QObject *context, const UrlValue &imeiCode, Completed completed,
                                              Fail fail, Progress progress)
{
    send(context, ServerCall(users, "Login").withLiteralToken().with("IMEICode", imeiCode),
         std::move(completed), std::move(fail), std::move(progress));
}

void HttpRequest::LoginWithwxCode(QObject *context, const UrlValue &wxCode, const UrlValue &imei,
                                  Completed completed, Fail fail, Progress progress)
{
    send(context, ServerCall(users, "Login").with("wxCode", wxCode).with("IMEI", imei), std::move(completed),
         std::move(fail), std::move(progress));
}

void HttpRequest::logoutWithCompleted(QObject *context, Completed completed, Fail fail, Progress progress)
{
    send(context, ServerCall(users, "Logout"), std::move(completed), std::move(fail), std::move(progress));
}

void HttpRequest::getUserinformationByUserID(QObject *context, const UrlValue &userId, Completed completed,
                                             Fail fail, Progress progress)
{
    send(context, ServerCall(users, "GetByUserId").withPathValue(userId), std::move(completed),
         std::move(fail), std::move(progress));
}

void HttpRequest::getTheInformationAfterSuccessfulLoginWithUserID(QObject *context, const UrlValue &,
                                                                  Completed completed, Fail fail,
                                                                  Progress progress)
{
    send(context, ServerCall(users, "GetLoginInfoByUserId"), std::move(completed), std::move(fail),
         std::move(progress));
}

void HttpRequest::settingUserInfomationWithWeigths(QObject *context, qint64 weights, qint64 heights,
                                                   const UrlValue &birthDay, qint64 oldYears,
                                                   Completed completed, Fail fail, Progress progress)
{
    send(context,
         ServerCall(users, "UpdateUserInfo")
             .with("Weights", weights)
             .with("Heights", heights)
             .with("BirthDay", birthDay)
             .with("OldYears", oldYears),
         std::move(completed), std::move(fail), std::move(progress));
}

void HttpRequest::getMobileCheckCodeWithMobile(QObject *context, const UrlValue &mobile, Completed completed,
                                               Fail fail, Progress progress)
{
    send(context, ServerCall(users, "GetMobileVerify").with("Mobile", mobile), std::move(completed),
         std::move(fail), std::move(progress));
}

void HttpRequest::updateMobileWithMobile(QObject *context, const UrlValue &mobile, const UrlValue &verifyCode,
                                         Completed completed, Fail fail, Progress progress)
{
    send(context, ServerCall(users, "UpdateMobile").with("Mobile", mobile).with("VerifyCode", verifyCode),
         std::move(completed), std::move(fail), std::move(progress));
}

void HttpRequest::QuerySignRewardWithCompleted(QObject *context, Completed completed, Fail fail,
                                               Progress progress)
{
    send(context, ServerCall(users, "QuerySignReward"), std::move(completed), std::move(fail),
         std::move(progress));
}

void HttpRequest::getSignRewardWithCompleted(QObject *context, Completed completed, Fail fail,
                                             Progress progress)
{
    send(context, ServerCall(users, "GetSignReward"), std::move(completed), std::move(fail),
         std::move(progress));
}

void HttpRequest::getRewardMsgListWithPageNum(QObject *context, qint64 pageNum, Completed completed,
                                              Fail fail, Progress progress)
{
    send(context, ServerCall(users, "GetRewardMsgLists").with("PageNum", pageNum), std::move(completed),
         std::move(fail), std::move(progress));
}

void HttpRequest::getTheRewardWithIIDD(QObject *context, const UrlValue &iidd, Completed completed, Fail fail,
                                       Progress progress)
{
    send(context, ServerCall(users, "GetTheReward").with("IIDD", iidd), std::move(completed), std::move(fail),
         std::move(progress));
}

// KX_User_Static

void HttpRequest::getUserStaticInfoRequestWithUserId(QObject *context, const UrlValue &userId,
                                                     Completed completed)
{
    send(context, ServerCall(userStatic, "GetUserStaticByUserId").with("UserId", userId),
         std::move(completed));
}

void HttpRequest::buyGoldWithGold(QObject *context, const UrlValue &gold, Completed completed, Fail fail)
{
    send(context, ServerCall(userStatic, "BuyGold").with("Gold", gold), std::move(completed),
         std::move(fail));
}

void HttpRequest::buyDiamondWithDiamond(QObject *context, const UrlValue &diamond, Completed completed,
                                        Fail fail)
{
    send(context, ServerCall(userStatic, "BuyDiamond").with("Diamond", diamond), std::move(completed),
         std::move(fail));
}

void HttpRequest::buyPowerWithPower(QObject *context, const UrlValue &power, Completed completed, Fail fail)
{
    send(context, ServerCall(userStatic, "BuyPower").with("Power", power), std::move(completed),
         std::move(fail));
}

// KX_User_Friends

void HttpRequest::getUserFriendInfoRequestWithCompleted(QObject *context, Completed completed, Fail fail,
                                                        Progress progress)
{
    send(context, ServerCall(userFriends, "GetFriendInfos"), std::move(completed), std::move(fail),
         std::move(progress));
}

void HttpRequest::getRunnersInfoWithMinLat(QObject *context, const UrlValue &minLat, const UrlValue &minLng,
                                           const UrlValue &maxLat, const UrlValue &maxLng,
                                           const UrlValue &sex, const UrlValue &oldYears,
                                           const UrlValue &lastTime, Completed completed, Fail fail,
                                           Progress progress)
{
    send(context,
         ServerCall(userFriends, "GetUserByLatLng")
             .with("minLat", minLat)
             .with("minLng", minLng)
             .with("maxLat", maxLat)
             .with("maxLng", maxLng)
             .with("Sex", sex)
             .with("OldYears", oldYears)
             .with("LastTime", lastTime),
         std::move(completed), std::move(fail), std::move(progress));
}

void HttpRequest::addFriendWithFromUserId(QObject *context, const UrlValue &fromUserId,
                                          const UrlValue &toUserId, const UrlValue &message,
                                          Completed completed, Fail fail, Progress progress)
{
    send(context,
         ServerCall(userFriends, "AddFriend")
             .with("FromUserId", fromUserId)
             .with("ToUserId", toUserId)
             .with("Message", message),
         std::move(completed), std::move(fail), std::move(progress));
}

// KX_Persons

void HttpRequest::getAllPersonInfoWithCompleted(QObject *context, Completed completed)
{
    send(context, ServerCall(persons, "Get"), std::move(completed));
}

// KX_User_Person

void HttpRequest::getSelectedUserPersonInfoWithUserId(QObject *context, const UrlValue &,
                                                      const UrlValue &personId, Completed completed)
{
    send(context, ServerCall(userPerson, "ShowPerson").with("PersonId", personId), std::move(completed));
}

void HttpRequest::getCurrentPersonInfoWithUserId(QObject *context, qint64 userId, qint64 personId,
                                                 Completed completed, Fail fail, Progress progress)
{
    send(context,
         ServerCall(userPerson, "GetUserPersonByUserId").with("userid", userId).with("PersonId", personId),
         std::move(completed), std::move(fail), std::move(progress));
}

void HttpRequest::getUserAllPersonInfoWithUserID(QObject *context, const UrlValue &userId,
                                                 Completed completed, Fail fail)
{
    send(context, ServerCall(userPerson, "GetByUserId").with("userid", userId), std::move(completed),
         std::move(fail));
}

void HttpRequest::selectPersonWithPersonId(QObject *context, const UrlValue &personId, Completed completed,
                                           Fail fail)
{
    send(context, ServerCall(userPerson, "SelectPerson").with("PersonId", personId), std::move(completed),
         std::move(fail));
}

void HttpRequest::getUpgradePersonWithPersonId(QObject *context, const UrlValue &personId,
                                               Completed completed, Fail fail)
{
    send(context, ServerCall(userPerson, "UpgradePerson").with("PersonId", personId), std::move(completed),
         std::move(fail));
}

void HttpRequest::buyPersonWithPersonId(QObject *context, const UrlValue &personId, Completed completed,
                                        Fail fail)
{
    send(context, ServerCall(userPerson, "BuyPerson").with("PersonId", personId), std::move(completed),
         std::move(fail));
}

// KX_Person_Levels

void HttpRequest::getPersonLevelWithCompleted(QObject *context, Completed completed, Fail fail)
{
    send(context, ServerCall(personLevels, "Get"), std::move(completed), std::move(fail));
}

void HttpRequest::getPersonLevelWithPersonId(QObject *context, const UrlValue &personId, Completed completed,
                                             Fail fail)
{
    send(context, ServerCall(personLevels, "Get").withPathValue(personId), std::move(completed),
         std::move(fail));
}

// KX_Advices

void HttpRequest::sendFeedbackWithAdivce(QObject *, const QString &advice, const QString &contact, Completed,
                                         Fail, Progress)
{
    const QJsonObject body{{QStringLiteral("1"), contact}, {QStringLiteral("2"), advice}};
    // Nothing reaches the caller, so the request need not end with the caller's screen.
    HttpClient::post(QCoreApplication::instance(), ServerCall(advices, "GiveAdvice").url(),
                     QJsonDocument(body), {QStringLiteral("text/html")},
                     {[](const QJsonValue &reply) { qInfo().noquote() << "成JSON:" << replyText(reply); },
                      [](const HttpError &error) { qInfo().noquote() << "收拾收拾Error:" << error.message; },
                      nullptr});
}

// KX_JiJie

void HttpRequest::createJijieWithTitle(QObject *context, const UrlValue &title, const UrlValue &adrLat,
                                       const UrlValue &adrLng, const UrlValue &adrText,
                                       const UrlValue &adrProvince, const UrlValue &adrCity,
                                       const UrlValue &adrDistrict, const UrlValue &types,
                                       const UrlValue &jjDateTime, const UrlValue &limitSex,
                                       const UrlValue &limitOldFrom, const UrlValue &limitOldTo,
                                       Completed completed, Fail fail, Progress progress)
{
    send(context,
         ServerCall(jiJie, "AddJiJie")
             .with("Title", title)
             .with("ADRLat", adrLat)
             .with("ADRLng", adrLng)
             .with("ADRText", adrText)
             .with("ADR_Province", adrProvince)
             .with("ADR_City", adrCity)
             .with("ADR_District", adrDistrict)
             .with("Types", types)
             .with("JJDateTime", jjDateTime)
             .with("Limit_Sex", limitSex)
             .with("Limit_Old_From", limitOldFrom)
             .with("Limit_Old_To", limitOldTo),
         std::move(completed), std::move(fail), std::move(progress));
}

void HttpRequest::getJijielingWithProvince(QObject *context, const UrlValue &province, const UrlValue &city,
                                           const UrlValue &district, qint64 pageNo, Completed completed,
                                           Fail fail, Progress progress)
{
    send(context,
         ServerCall(jiJie, "GetJiJieByShengShiQu")
             .with("Province", province)
             .with("City", city)
             .with("District", district)
             .with("PageNo", pageNo),
         std::move(completed), std::move(fail), std::move(progress));
}

void HttpRequest::getJijielingWithMinLat(QObject *context, const UrlValue &minLat, const UrlValue &minLng,
                                         const UrlValue &maxLat, const UrlValue &maxLng, qint64 pageNo,
                                         Completed completed, Fail fail, Progress progress)
{
    send(context,
         ServerCall(jiJie, "GetJiJieByLatLng")
             .with("minLat", minLat)
             .with("minLng", minLng)
             .with("maxLat", maxLat)
             .with("maxLng", maxLng)
             .with("PageNo", pageNo),
         std::move(completed), std::move(fail), std::move(progress));
}

void HttpRequest::getJijieOrderInfoWithIIDD(QObject *context, const UrlValue &iidd, Completed completed,
                                            Fail fail, Progress progress)
{
    send(context, ServerCall(jiJie, "GetJiJieByIIDD").with("IIDD", iidd), std::move(completed),
         std::move(fail), std::move(progress));
}

// KX_Games

void HttpRequest::createGameInfoWithGameName(QObject *context, const UrlValue &gameName,
                                             const UrlValue &gameType, const UrlValue &gameDate,
                                             const UrlValue &intro, int isLimited, int pCount,
                                             const UrlValue &creater, const UrlValue &checkCode,
                                             const UrlValue &address, const UrlValue &country,
                                             const UrlValue &province, const UrlValue &city,
                                             Completed completed, Fail fail, Progress progress)
{
    send(context,
         ServerCall(games, "AddGame")
             .with("GameName", gameName)
             .with("GameType", gameType)
             .with("GameDate", gameDate)
             .with("Intro", intro)
             .with("IsLimited", isLimited)
             .with("PCount", pCount)
             .with("Creater", creater)
             .with("CheckCode", checkCode)
             .with("Address", address)
             .with("Country", country)
             .with("Province", province)
             .with("City", city),
         std::move(completed), std::move(fail), std::move(progress));
}

void HttpRequest::editGameWithGameId(QObject *context, qint64 gameId, const UrlValue &gameName,
                                     const UrlValue &gameDate, const UrlValue &intro, qint64 isLimited,
                                     const UrlValue &creater, const UrlValue &checkCode,
                                     const UrlValue &address, const UrlValue &country,
                                     const UrlValue &province, const UrlValue &city, Completed completed,
                                     Fail fail, Progress progress)
{
    send(context,
         ServerCall(games, "EditGame")
             .with("GameId", gameId)
             .with("GameName", gameName)
             .with("GameDate", gameDate)
             .with("Intro", intro)
             .with("IsLimited", isLimited)
             .with("Creater", creater)
             .with("CheckCode", checkCode)
             .with("Address", address)
             .with("Country", country)
             .with("Province", province)
             .with("City", city),
         std::move(completed), std::move(fail), std::move(progress));
}

void HttpRequest::setGameStationWithGameId(QObject *context, const UrlValue &gameId, qint64 station,
                                           Completed completed, Fail fail, Progress progress)
{
    send(context, ServerCall(games, "SetGameStation").with("GameId", gameId).with("Station", station),
         std::move(completed), std::move(fail), std::move(progress));
}

void HttpRequest::setGameStationWithGameID(QObject *context, qint64 gameId, qint64 station,
                                           Completed completed, Fail fail, Progress progress)
{
    setGameStationWithGameId(context, gameId, station, std::move(completed), std::move(fail),
                             std::move(progress));
}

void HttpRequest::getDidAddGameWithCompleted(QObject *context, Completed completed, Fail fail,
                                             Progress progress)
{
    send(context, ServerCall(games, "MyJoinedGames"), std::move(completed), std::move(fail),
         std::move(progress));
}

void HttpRequest::getTheCreatedGameWithCompleted(QObject *context, Completed completed, Fail fail,
                                                 Progress progress)
{
    send(context, ServerCall(games, "MyCreatedGames"), std::move(completed), std::move(fail),
         std::move(progress));
}

void HttpRequest::searchTheCreatedGameWithGameName(QObject *context, const UrlValue &gameName,
                                                   const UrlValue &country, const UrlValue &province,
                                                   const UrlValue &city, qint64 pageNum, Completed completed,
                                                   Fail fail, Progress progress)
{
    send(context,
         ServerCall(games, "SearchGames")
             .with("GameName", gameName)
             .with("Country", country)
             .with("Province", province)
             .with("City", city)
             .with("PageNum", pageNum),
         std::move(completed), std::move(fail), std::move(progress));
}

void HttpRequest::joinGameWithGameId(QObject *context, const UrlValue &gameId, const UrlValue &checkCode,
                                     Completed completed, Fail fail, Progress progress)
{
    send(context, ServerCall(games, "JoinGame").with("GameId", gameId).with("CheckCode", checkCode),
         std::move(completed), std::move(fail), std::move(progress));
}

void HttpRequest::getGameInfoWithGameId(QObject *context, const UrlValue &gameId, Completed completed,
                                        Fail fail, Progress progress)
{
    send(context, ServerCall(games, "GetGameInfoByGameId").with("GameId", gameId), std::move(completed),
         std::move(fail), std::move(progress));
}

void HttpRequest::getMyGameStatusWithGameId(QObject *context, const UrlValue &gameId, Completed completed,
                                            Fail fail, Progress progress)
{
    getGameInfoWithGameId(context, gameId, std::move(completed), std::move(fail), std::move(progress));
}

void HttpRequest::getGameRankingWithGameId(QObject *context, const UrlValue &gameId, Completed completed,
                                           Fail fail, Progress progress)
{
    send(context, ServerCall(games, "GetGameRankingByGameId").with("GameId", gameId), std::move(completed),
         std::move(fail), std::move(progress));
}

void HttpRequest::refreshFianlRankingWithGameId(QObject *context, const UrlValue &gameId, Completed completed,
                                                Fail fail, Progress progress)
{
    send(context, ServerCall(games, "RefreshFinalRanking").with("GameId", gameId), std::move(completed),
         std::move(fail), std::move(progress));
}

// KX_Fields

void HttpRequest::getFieldsWithCity(QObject *context, const UrlValue &city, const UrlValue &lng,
                                    const UrlValue &lat, Completed completed, Fail fail, Progress progress)
{
    send(context,
         ServerCall(fields, "GetFieldsByLngLat").with("City", city).with("Lng", lng).with("Lat", lat),
         std::move(completed), std::move(fail), std::move(progress));
}

void HttpRequest::createYuePaoInfoWithCity(QObject *context, const UrlValue &city, Completed completed,
                                           Fail fail, Progress progress)
{
    send(context, ServerCall(fields, "GetFieldsByCity").with("City", city), std::move(completed),
         std::move(fail), std::move(progress));
}

// KX_Points

void HttpRequest::getFieldPiontWithFieldId(QObject *context, const UrlValue &fieldId, Completed completed,
                                           Fail fail, Progress progress)
{
    send(context, ServerCall(points, "Get").with("FieldId", fieldId), std::move(completed), std::move(fail),
         std::move(progress));
}

// KX_YuePao

void HttpRequest::createYuePaoInfoWithType(QObject *context, const UrlValue &type, const UrlValue &fieldId,
                                           const UrlValue &startPointNo, Completed completed, Fail fail,
                                           Progress progress)
{
    send(context,
         ServerCall(yuePao, "AddYuePao")
             .with("Types", type)
             .with("FieldId", fieldId)
             .with("startPointNo", startPointNo),
         std::move(completed), std::move(fail), std::move(progress));
}
