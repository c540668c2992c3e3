#pragma once

#include <QJsonValue>
#include <functional>
#include <optional>

class HttpRequest;
class PlayerState;
class QObject;
class TokenManage;

// Reads the signed-in player again from the server into PlayerState: for the menu, and for a screen whose
// call's answer was lost, which shows what the server holds rather than guessing. What is read arrives
// through PlayerState's signals; each read answers its caller once, only while `context` lives.
class PlayerRefresh
{
public:
    // The reply's "Data", read into the player when it is an object (anything else changes nothing);
    // nullopt when no reply came.
    using Done = std::function<void(const std::optional<QJsonValue> &data)>;

    PlayerRefresh(const HttpRequest &server, TokenManage &session, PlayerState &player);

    // The wallet; the character it names is kept as the session's.
    void readWallet(QObject *context, Done done) const;
    // The login information: the user and the friends ranking, the nick name and head kept as the session's.
    void readLoginInfo(QObject *context, Done done) const;

private:
    const HttpRequest &m_server;
    TokenManage &m_session;
    PlayerState &m_player;
};
