#pragma once

#include "model/CombinePowerSetup.h"
#include "model/FriendInfo.h"
#include "model/RunStart.h"
#include "model/ShopArguments.h"
#include "model/ShopCatalogue.h"
#include "model/UserStatic.h"
#include "platform/ui/ScreenModel.h"

#include <QList>
#include <QString>

class PlayerState;
class TokenManage;

// The friend's power screen without its widgets: the friends the player may pick (the player's friends
// ranking as it stood when the screen opened, without the player's own row), what each row shows, the wallet,
// the chosen friend, whose power joins the run (the friend's id goes with the start of the run and a tenth of
// the friend's life is added to the player's), the run data the run starts with, and where the screen's
// buttons lead: the run, back, and the three shops with the wallet.
//
// The chosen friend's head image URL is saved in the session as "friendHeadURL" for the result screen.
class CombinePowerModel : public platform::ScreenModel
{
    Q_OBJECT

public:
    // What the row of a friend shows.
    struct Row
    {
        QString personImage; // the friend's character, "p<PersonId>.png"
        QString power;       // "体力:<Lifes>"
        QString lifeAdded;   // the life the friend's power adds
        QString nickName;
        QString headImageUrl;
    };

    // From the distance choice; the distance may be none. The ranking may hold the player's own row, which
    // the session's user id tells.
    CombinePowerModel(const CombinePowerSetup &setup, TokenManage &session, const PlayerState &player,
                      QObject *parent = nullptr);

    const CombinePowerSetup &setup() const { return m_setup; }

    // The player's latest wallet, and its gold, diamonds and stamina as shown; empty without a wallet.
    UserStaticRef wallet() const;
    QString goldText() const { return walletText("GoldCoins"); }
    QString diamondText() const { return walletText("Diamonds"); }
    QString staminaText() const { return walletText("Powers"); }

    // The friends to choose from, in the order received, and what row n shows of friend n.
    QList<FriendInfoRef> shownFriends() const { return m_shownFriends; }
    Row rowAt(int index) const;

    // The life a friend of that power adds to a run: a tenth of it, fractions dropped, never below 0.
    static qint64 lifeAddedBy(const FriendInfo &friendInfo);

    // "%ld" of the row chosen last; empty before any.
    QString currentIndex() const { return m_currentIndex; }
    // The chosen friend's id and the life the friend adds; 0 until a row is chosen.
    qint64 friendId() const { return m_friendId; }
    qint64 addedLife() const { return m_addedLife; }

    // What the run screen gets: a free run of the distance chosen and, with a friend chosen, the friend and
    // the extra life.
    RunStart runStart() const;

    // A row tap: that friend's power joins the run, in place of any chosen before.
    void chooseFriendAtRow(int row);
    // The start button: the run starts, unless there is no distance to run.
    void start();
    void back();
    void visitShop(shop::EntryIndex which);

signals:
    void walletChanged();
    void choiceChanged(int row);
    void openRun(const RunStart &start);
    // The shop of that catalogue entry, with the wallet and the catalogue; no entry of its own.
    void openShop(shop::EntryIndex which, const ShopArguments &arguments);
    void goBack();

private:
    QString walletText(const QString &key) const;

    CombinePowerSetup m_setup;
    TokenManage &m_session;
    const PlayerState &m_player;
    QList<FriendInfoRef> m_shownFriends;
    QString m_currentIndex;
    qint64 m_friendId = 0;
    qint64 m_addedLife = 0;
};
