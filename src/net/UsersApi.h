/*
 * Declares the account, profile, mobile and reward requests as a ServerApi subclass that reuses
 * ServerApi's constructors. Every method is const and returns nothing. Results and errors come
 * back only through the Completed and Fail callbacks, and every method also takes an optional
 * Progress callback. The device-code and wx-code logins reach the same server action with
 * different values.
 */
#pragma once

#include "net/ServerApi.h"

// The server's KX_Users calls.
class UsersApi : public ServerApi
{
public:
    using ServerApi::ServerApi;

    // The login with a stored device code; its token segment is the word "token".
    void getTokenRequestWithImeiCode(QObject *context, const UrlValue &imeiCode, Completed completed,
                                     Fail fail = nullptr, Progress progress = nullptr) const;
    // Logs in with a wx code and the device's IMEI together, rather than with a device code alone
    // as above.
    void LoginWithwxCode(QObject *context, const UrlValue &wxCode, const UrlValue &imei, Completed completed,
                         Fail fail = nullptr, Progress progress = nullptr) const;
    void logoutWithCompleted(QObject *context, Completed completed, Fail fail = nullptr,
                             Progress progress = nullptr) const;
    // Looks up a user by the id given, which goes into the request path; the login-info call below
    // answers for the session's user instead.
    void getUserinformationByUserID(QObject *context, const UrlValue &userId, Completed completed,
                                    Fail fail = nullptr, Progress progress = nullptr) const;
    // The server answers for the session's user; the id is not sent.
    void getTheInformationAfterSuccessfulLoginWithUserID(QObject *context, const UrlValue &userId,
                                                         Completed completed, Fail fail = nullptr,
                                                         Progress progress = nullptr) const;
    // Weights, heights and age go as integers and the birthday as a UrlValue, all four in one
    // update.
    void settingUserInfomationWithWeigths(QObject *context, qint64 weights, qint64 heights,
                                          const UrlValue &birthDay, qint64 oldYears, Completed completed,
                                          Fail fail = nullptr, Progress progress = nullptr) const;
    // Mobile numbers and SMS codes travel as text: a leading zero or "+86" is kept.
    void getMobileCheckCodeWithMobile(QObject *context, const UrlValue &mobile, Completed completed,
                                      Fail fail = nullptr, Progress progress = nullptr) const;
    // Sends the mobile together with its verify code in a single changingState call.
    void updateMobileWithMobile(QObject *context, const UrlValue &mobile, const UrlValue &verifyCode,
                                Completed completed, Fail fail = nullptr, Progress progress = nullptr) const;
    // Neither sign-reward call sends any values; only getSignRewardWithCompleted is flagged
    // changingState.
    void QuerySignRewardWithCompleted(QObject *context, Completed completed, Fail fail = nullptr,
                                      Progress progress = nullptr) const;
    void getSignRewardWithCompleted(QObject *context, Completed completed, Fail fail = nullptr,
                                    Progress progress = nullptr) const;
    // pageNum is sent as given, with no range checked.
    void getRewardMsgListWithPageNum(QObject *context, qint64 pageNum, Completed completed,
                                     Fail fail = nullptr, Progress progress = nullptr) const;
    // iidd is passed to the server unchanged as IIDD.
    void getTheRewardWithIIDD(QObject *context, const UrlValue &iidd, Completed completed,
                              Fail fail = nullptr, Progress progress = nullptr) const;
};
