/*
 * Implements the KX_Users requests. Each method builds a ServerCall naming one action, adds its
 * values with with(), and passes it to m_connection.get with its Completed, Fail and Progress
 * callbacks moved in. Two methods reach the same Login action with different values, and only the
 * device-code one asks for the literal token. Calls flagged changingState sit beside plain
 * lookups, which are not flagged.
 */
#include "net/UsersApi.h"

#include "net/ServerCall.h"

namespace {

const QString usersController = QStringLiteral("KX_Users");

} // namespace

void UsersApi::getTokenRequestWithImeiCode(QObject *context, const UrlValue &imeiCode, Completed completed,
                                           Fail fail, Progress progress) const
{
    // This is the only call here that uses withLiteralToken.
    m_connection.get(context,
                     ServerCall(usersController, "Login").withLiteralToken().with("IMEICode", imeiCode),
                     std::move(completed), std::move(fail), std::move(progress));
}

void UsersApi::LoginWithwxCode(QObject *context, const UrlValue &wxCode, const UrlValue &imei,
                               Completed completed, Fail fail, Progress progress) const
{
    // This reaches the same Login action as the call above. It sends the wx code and the IMEI as
    // two values and does not ask for the literal token.
    m_connection.get(context, ServerCall(usersController, "Login").with("wxCode", wxCode).with("IMEI", imei),
                     std::move(completed), std::move(fail), std::move(progress));
}

void UsersApi::logoutWithCompleted(QObject *context, Completed completed, Fail fail, Progress progress) const
{
    // Flagged changingState, although it sends no values.
    m_connection.get(context, ServerCall(usersController, "Logout").changingState(), std::move(completed),
                     std::move(fail), std::move(progress));
}

void UsersApi::getUserinformationByUserID(QObject *context, const UrlValue &userId, Completed completed,
                                          Fail fail, Progress progress) const
{
    // The user id goes into the path through withPathValue rather than as a named value, the only
    // call here that does so.
    m_connection.get(context, ServerCall(usersController, "GetByUserId").withPathValue(userId),
                     std::move(completed), std::move(fail), std::move(progress));
}

void UsersApi::getTheInformationAfterSuccessfulLoginWithUserID(QObject *context, const UrlValue &,
                                                               Completed completed, Fail fail,
                                                               Progress progress) const
{
    // The unnamed id parameter is dropped, so the call carries no values and is not flagged
    // changingState.
    m_connection.get(context, ServerCall(usersController, "GetLoginInfoByUserId"), std::move(completed),
                     std::move(fail), std::move(progress));
}

void UsersApi::settingUserInfomationWithWeigths(QObject *context, qint64 weights, qint64 heights,
                                                const UrlValue &birthDay, qint64 oldYears,
                                                Completed completed, Fail fail, Progress progress) const
{
    // Four values go in one update: weights, heights and oldYears as integers, the birthday as a
    // UrlValue, each under the spelling the server takes.
    m_connection.get(context,
                     ServerCall(usersController, "UpdateUserInfo")
                         .changingState()
                         .with("Weights", weights)
                         .with("Heights", heights)
                         .with("BirthDay", birthDay)
                         .with("OldYears", oldYears),
                     std::move(completed), std::move(fail), std::move(progress));
}

void UsersApi::getMobileCheckCodeWithMobile(QObject *context, const UrlValue &mobile, Completed completed,
                                            Fail fail, Progress progress) const
{
    // The mobile is sent as given, with nothing checked here.
    m_connection.get(context,
                     ServerCall(usersController, "GetMobileVerify").changingState().with("Mobile", mobile),
                     std::move(completed), std::move(fail), std::move(progress));
}

void UsersApi::updateMobileWithMobile(QObject *context, const UrlValue &mobile, const UrlValue &verifyCode,
                                      Completed completed, Fail fail, Progress progress) const
{
    // The mobile and its verify code travel together in one changingState call.
    m_connection.get(context,
                     ServerCall(usersController, "UpdateMobile")
                         .changingState()
                         .with("Mobile", mobile)
                         .with("VerifyCode", verifyCode),
                     std::move(completed), std::move(fail), std::move(progress));
}

void UsersApi::QuerySignRewardWithCompleted(QObject *context, Completed completed, Fail fail,
                                            Progress progress) const
{
    // This sends no values and is not flagged changingState, unlike GetSignReward below.
    m_connection.get(context, ServerCall(usersController, "QuerySignReward"), std::move(completed),
                     std::move(fail), std::move(progress));
}

void UsersApi::getSignRewardWithCompleted(QObject *context, Completed completed, Fail fail,
                                          Progress progress) const
{
    // This is the changingState counterpart of QuerySignReward; it also sends no values.
    m_connection.get(context, ServerCall(usersController, "GetSignReward").changingState(),
                     std::move(completed), std::move(fail), std::move(progress));
}

void UsersApi::getRewardMsgListWithPageNum(QObject *context, qint64 pageNum, Completed completed, Fail fail,
                                           Progress progress) const
{
    // The page number is sent as given; no range is checked here.
    m_connection.get(context, ServerCall(usersController, "GetRewardMsgLists").with("PageNum", pageNum),
                     std::move(completed), std::move(fail), std::move(progress));
}

void UsersApi::getTheRewardWithIIDD(QObject *context, const UrlValue &iidd, Completed completed, Fail fail,
                                    Progress progress) const
{
    // The id is sent as given under the name IIDD.
    m_connection.get(context, ServerCall(usersController, "GetTheReward").changingState().with("IIDD", iidd),
                     std::move(completed), std::move(fail), std::move(progress));
}
