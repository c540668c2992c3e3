#pragma once

#include "net/ServerConnection.h"
#include "net/UrlValue.h"

// The server's KX_User_Static calls. Every operation sends one request through the connection and answers
// through its callbacks, only while `context` lives.
class UserStaticApi
{
public:
    using Completed = ServerConnection::Completed;
    using Fail = ServerConnection::Fail;
    using Progress = ServerConnection::Progress;

    explicit UserStaticApi(const ServerConnection &connection) : m_connection(connection) {}
    void getUserStaticInfoRequestWithUserId(QObject *context, const UrlValue &userId, Completed completed,
                                            Fail fail = nullptr) const;
    void buyGoldWithGold(QObject *context, const UrlValue &gold, Completed completed,
                         Fail fail = nullptr) const;
    void buyDiamondWithDiamond(QObject *context, const UrlValue &diamond, Completed completed,
                               Fail fail = nullptr) const;
    void buyPowerWithPower(QObject *context, const UrlValue &power, Completed completed,
                           Fail fail = nullptr) const;

private:
    const ServerConnection &m_connection;
};
