#pragma once

#include "friends/PlayerFigures.h"
#include "model/PlayerCard.h"
#include "net/CallOutcome.h"
#include "platform/http/LatestRequest.h"
#include "platform/ui/ScreenModel.h"
#include "session/PlayerRefresh.h"

class HttpRequest;
class PlayerState;
class TokenManage;

// Another player's card without its widgets: that player's head, name, sex and figures, and the friend
// request.
//
// The add button is offered only when the opener allows it, the card names a player, the signed-in player's
// friends list has arrived (with the login information), and the player is neither the signed-in one nor
// among their friends. A request goes to the card's player once per tap, and no other while it or the
// friends read after it is under way. It is done only when the reply's "Success" is 1: the button goes for
// good and the friends list is read again into the PlayerState, so the main menu's ranking shows the new
// friend; a friends list that fails to arrive is told with "加载失败". A refusal or a request that never left
// says "添加失败" (the server's message only goes to the log) and keeps the button.
//
// When the answer is lost after the request may have arrived, the card says it is checking and reads the
// friends list again: with the player in it the card shows them as after success, without them it says
// "添加失败" and offers the button again, and when that read fails too the player is told that the result is
// unknown.
class FriendInformationModel : public platform::ScreenModel
{
    Q_OBJECT

public:
    static inline const QString addFailedText = QStringLiteral("添加失败");
    static inline const QString loadFailedText = QStringLiteral("加载失败");

    FriendInformationModel(const PlayerCard &card, const HttpRequest &server, const TokenManage &session,
                           PlayerState &player, const PlayerRefresh &refresh, QObject *parent = nullptr);

    const PlayerCard &card() const { return m_card; }
    // The sex icon: "1.png" or "2.png" as the server gives the sex.
    QString sexImage() const;
    // The figures of the card's statistics (all 0 without a record).
    PlayerFigures figures() const { return PlayerFigures(*m_statistics); }

    bool showsAddButton() const;

    // The add button.
    void addFriend();
    // The back button: to the main menu.
    void back();

signals:
    // Whether the add button shows may have changed.
    void addButtonChanged();
    void goBackToMenu();

private:
    // The card's player is the signed-in player or among their friends.
    bool isSelfOrFriend() const;
    void takeAddOutcome(CallOutcome::Kind outcome);
    void showAdded();
    // Reads the friends list again under `loadingText`; `done` as PlayerRefresh gives it.
    void readFriends(const QString &loadingText, const PlayerRefresh::LoginInfoDone &done);

    PlayerCard m_card;
    const UserStaticRef m_statistics;
    const HttpRequest &m_server;
    const TokenManage &m_session;
    PlayerState &m_player;
    const PlayerRefresh &m_refresh;
    platform::LatestRequest m_addRequest;
    platform::LatestRequest m_friendsRequest;
};
