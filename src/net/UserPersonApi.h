#pragma once

#include "net/ServerConnection.h"
#include "net/UrlValue.h"

// The server's KX_User_Person calls. Every operation sends one request through the connection and answers
// through its callbacks, only while `context` lives.
class UserPersonApi
{
public:
    using Completed = ServerConnection::Completed;
    using Fail = ServerConnection::Fail;
    using Progress = ServerConnection::Progress;

    explicit UserPersonApi(const ServerConnection &connection) : m_connection(connection) {}
    // The server answers for the session's user; only the character id is sent.
    void getSelectedUserPersonInfoWithUserId(QObject *context, const UrlValue &userId,
                                             const UrlValue &personId, Completed completed,
                                             Fail fail = nullptr) const;
    void getCurrentPersonInfoWithUserId(QObject *context, qint64 userId, qint64 personId, Completed completed,
                                        Fail fail = nullptr, Progress progress = nullptr) const;
    void getUserAllPersonInfoWithUserID(QObject *context, const UrlValue &userId, Completed completed,
                                        Fail fail = nullptr) const;
    void selectPersonWithPersonId(QObject *context, const UrlValue &personId, Completed completed,
                                  Fail fail = nullptr) const;
    void getUpgradePersonWithPersonId(QObject *context, const UrlValue &personId, Completed completed,
                                      Fail fail = nullptr) const;
    void buyPersonWithPersonId(QObject *context, const UrlValue &personId, Completed completed,
                               Fail fail = nullptr) const;

private:
    const ServerConnection &m_connection;
};
