#pragma once

#include <functional>

class HttpRequest;
class PlayerState;
class QJsonValue;
class QObject;
class SchoolRun;
class TokenManage;

// Reads the signed-in player again from the server into PlayerState: for the menu, and for a screen whose
// call's answer was lost, which shows what the server holds rather than guessing. What is read arrives
// through PlayerState's signals; each read answers its caller once, only while `context` lives, with what it
// brought, and the caller takes the values from PlayerState.
class PlayerRefresh
{
public:
    // What one read brought.
    enum class Outcome
    {
        // No reply came: nothing changed.
        NoReply,
        // A reply whose "Data" is not the record (not an object): nothing changed.
        NoRecord,
        // The record, now PlayerState's.
        Read,
    };
    // What the login information brought; once read, whether it held the user, now PlayerState's (without one
    // the user known stays), and a friends list (without one the ranking is read as empty).
    struct LoginInfoOutcome
    {
        Outcome outcome = Outcome::NoReply;
        bool userRead = false;
        bool friendsRead = false;
    };
    using WalletDone = std::function<void(Outcome outcome)>;
    using LoginInfoDone = std::function<void(const LoginInfoOutcome &outcome)>;

    PlayerRefresh(const HttpRequest &server, TokenManage &session, PlayerState &player, SchoolRun &schoolRun);

    // The wallet; the character it names is kept as the session's.
    void readWallet(QObject *context, WalletDone done) const;
    // The login information: the user and the friends ranking, the nick name and head kept as the session's,
    // and for a player in school mode the school-run rules.
    void readLoginInfo(QObject *context, LoginInfoDone done) const;

private:
    Outcome takeWallet(const QJsonValue &data) const;
    LoginInfoOutcome takeLoginInfo(const QJsonValue &data) const;

    const HttpRequest &m_server;
    TokenManage &m_session;
    PlayerState &m_player;
    SchoolRun &m_schoolRun;
};
