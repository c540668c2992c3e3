/*
 * Shared by the model and screen tests. The route has a wildcard segment, so it matches requests
 * whatever token they carry: token, (null) or old-token. The file also holds the failure message
 * the model shows and replies for a full session, a refusal, and a 500 whose body alone would read
 * as success.
 */
#pragma once
// The login route and the replies the login tests serve on it.

#include "support/FakeServer.h"

#include <QJsonObject>

namespace loginReplies {

inline const QString loginRoute = "/api/*/KX_Users/Login";
inline const QString loginFailed = "登陆失败，请重试...";

inline const QJsonObject sessionData{{"Token", "tok-1"},    {"UserId", 10001},   {"IMEICode", "dev-2"},
                                     {"AndroidVer", "2.0"}, {"AppleVer", "2.1"}, {"WinVer", "2.2"},
                                     {"RewardMsgCount", 3}, {"SingleReward", 1}};

inline const FakeServer::Reply session =
    FakeServer::jsonReply(QJsonObject{{"Success", 1}, {"Data", sessionData}});
inline const FakeServer::Reply refused =
    FakeServer::jsonReply(QJsonObject{{"Success", 0}, {"ErrMsg", "设备未登记"}});
inline const FakeServer::Reply serverError{500, "application/json", R"({"Success":1})", 0};

} // namespace loginReplies
