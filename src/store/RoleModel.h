#pragma once

#include "model/CharacterSetup.h"
#include "model/CurrentPersoninfo.h"
#include "model/ShopArguments.h"
#include "model/UserStatic.h"
#include "net/CallOutcome.h"
#include "platform/http/LatestRequest.h"
#include "platform/ui/ScreenModel.h"
#include "store/RoleDisplay.h"

#include <functional>
#include <optional>

class HttpRequest;
class PlayerRefresh;
class PlayerState;
class ServerReply;
class TokenManage;

// The character screen without its widgets: the four characters on an endless carousel, the wallet, and the
// purchase, upgrade and choice of the character on screen.
//
// The carousel starts at the character handed in ("1" to "4"; anything else is character 1) and wraps from
// the fourth to the first and back. Each page asks the server for its character's record; a reply is shown
// only on the page it was asked for, and until it has come the page shows no figures and no purchase button;
// a record that fails to come is told ("加载失败").
//
// The purchase button buys a character not owned (diamonds) or upgrades an owned one; at the top level it is
// gone. The choice sends an owned character to the server and returns to the menu; a character not owned (or
// not known yet) is answered with "您还未拥有此角色哦，请先购买再选择". Each of the three is inert while its
// request is under way and done only when the reply's "Success" is 1: then the wallet, and after a choice or
// an upgrade of the chosen character that character, are written to the PlayerState (and the session), so the
// menu shows them on return. A refusal, or a request that could not be sent, says the action's failure text,
// and the wallet stays as the server last confirmed it. When the answer is lost after the request may have
// arrived, the action stays inert while the screen says it is checking and reads the wallet again, and after
// a purchase or an upgrade the character's record too; it then shows what the server holds. A choice the
// server holds returns to the menu as a confirmed one does; one it does not hold is told as failed; a read
// that fails is told as a result not confirmed. A character of level -1 (no information) can be neither
// bought nor chosen. The wallet shown is the PlayerState's, and what the gold shop sells, written there,
// shows here on return.
class RoleModel : public platform::ScreenModel
{
    Q_OBJECT

public:
    static constexpr int pageCount = 4;
    static inline const QString notOwnedText = QStringLiteral("您还未拥有此角色哦，请先购买再选择");
    static inline const QString loadFailedText = QStringLiteral("加载失败");
    static inline const QString buyFailedText = QStringLiteral("购买失败");
    static inline const QString upgradeFailedText = QStringLiteral("升级失败");
    static inline const QString selectFailedText = QStringLiteral("选择失败");
    // The tag of the message that a character's record failed to come.
    static constexpr int loadFailedTag = 1;

    RoleModel(const CharacterSetup &setup, const HttpRequest &server, TokenManage &session,
              PlayerState &player, const PlayerRefresh &refresh, QObject *parent = nullptr);

    // The page of a character id handed in as text: "1" to "4" give 0 to 3, anything else 0.
    static int pageOf(const QString &personId);
    // One step past either end of the carousel wraps to the other end.
    static int checkPageIndex(int index);
    // The carousel's picture of a page, and the small one beside the purchase button.
    static QString largeImage(int page);
    static QString smallImage(int page);

    int pageIndex() const { return m_pageIndex; }
    qint64 personId() const { return m_pageIndex + 1; }
    QString previousImage() const { return largeImage(checkPageIndex(m_pageIndex - 1)); }
    QString currentImage() const { return largeImage(m_pageIndex); }
    QString nextImage() const { return largeImage(checkPageIndex(m_pageIndex + 1)); }
    QString thumbnailImage() const { return smallImage(m_pageIndex); }

    const RoleDisplay &display() const { return m_display; }
    // Whether the record of the character on screen has arrived.
    bool hasRecord() const { return m_record.has_value(); }
    QString goldText() const;
    QString diamondText() const;

    // Asks for the record of the character on screen.
    void showPersonInfo();
    // The arrows, and a swipe that ended on a neighbour.
    void leftButtonClick();
    void rightButtonClick();
    void buyOrUpgradeButtonClick();
    void selectPersonButtonClick();
    void toGoldShopButtonClick();
    void backButtonClick();

signals:
    // Another character is on screen.
    void pageChanged();
    void displayChanged();
    void walletChanged();
    void openShop(const ShopArguments &arguments);
    void goBack();

private:
    void turnTo(int page);
    void updateLoading();
    // Asks for the record of character `personId`; `done` gets it, or nullopt when none came.
    void readRecord(QObject *context, qint64 personId,
                    const std::function<void(const std::optional<CurrentPersoninfo> &)> &done);
    // A purchase or upgrade done: the wallet and the record its reply reports.
    void takePurchaseReply(const ServerReply &reply, qint64 personId);
    // A record of character `personId` newer than any still on its way: the chosen character follows it, and
    // its page shows it.
    void takeRecord(qint64 personId, const CurrentPersoninfo &record);
    void hold(const CurrentPersoninfo &record);
    // After a lost answer, with the request of `context` kept under way: the wallet, and for a purchase or an
    // upgrade the character's record, read again.
    void checkPurchase(QObject *context, qint64 personId);
    void checkChoice(QObject *context, qint64 personId, const CurrentPersoninfo &record);
    void beginCheck();
    // The check of `request`'s `context` has ended; `read`: what the server holds came.
    void endCheck(platform::LatestRequest &request, QObject *context, bool read);
    // Edits a copy of the wallet and puts it in the PlayerState.
    void editWallet(const std::function<void(UserStatic &)> &edit);
    // The player's chosen character, in the wallet, the player's ranking row and the session.
    void writeChosenCharacter(qint64 personId, const CurrentPersoninfo &record);

    const CharacterSetup m_setup;
    const HttpRequest &m_server;
    TokenManage &m_session;
    PlayerState &m_player;
    const PlayerRefresh &m_refresh;
    UserStaticRef m_wallet;
    int m_pageIndex = 0;
    std::optional<CurrentPersoninfo> m_record;
    RoleDisplay m_display;
    platform::LatestRequest m_showRequest;
    platform::LatestRequest m_purchaseRequest;
    platform::LatestRequest m_selectRequest;
    // The requests whose lost answer is being checked.
    int m_checks = 0;
};
