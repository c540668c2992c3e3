#pragma once

#include "friends/PlayerFigures.h"
#include "model/PlayerCard.h"
#include "platform/http/LatestRequest.h"
#include "platform/ui/ScreenModel.h"

class HttpRequest;
class PlayerState;
class ServerReply;
class TokenManage;

// Another player's card without its widgets: that player's head, name, sex and figures, and the friend
// request.
//
// The add button is offered only when the opener allows it, the card names a player, the signed-in player's
// friends list has arrived (with the login information), and the player is neither the signed-in one nor
// among their friends. A request goes to the card's player (one at a time); it is done only when the reply's
// "Success" is 1: the button goes for good and the friends list is asked again and written to the
// PlayerState, so the main menu's ranking shows the new friend. A refusal says why (the server's message, or
// "添加失败"), a failure "添加失败", and both keep the button; a friends list that fails to arrive is told
// with "加载失败".
class FriendInformationModel : public platform::ScreenModel
{
    Q_OBJECT

public:
    static inline const QString addFailedText = QStringLiteral("添加失败");
    static inline const QString loadFailedText = QStringLiteral("加载失败");

    FriendInformationModel(const PlayerCard &card, const HttpRequest &server, const TokenManage &session,
                           PlayerState &player, QObject *parent = nullptr);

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
    void updateLoading();
    void tell(const QString &message);
    void takeAddReply(const ServerReply &reply);
    void reloadFriends();

    PlayerCard m_card;
    const UserStaticRef m_statistics;
    const HttpRequest &m_server;
    const TokenManage &m_session;
    PlayerState &m_player;
    platform::LatestRequest m_addRequest;
    platform::LatestRequest m_friendsRequest;
};
