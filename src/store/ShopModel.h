#pragma once

#include "model/ShopArguments.h"
#include "model/ShopCatalogue.h"
#include "model/UserStatic.h"
#include "net/CallOutcome.h"
#include "platform/http/LatestRequest.h"
#include "platform/ui/ScreenModel.h"

#include <QList>
#include <QString>
#include <memory>

class HttpRequest;
class PlayerRefresh;
class PlayerState;
class PurchaseSequence;
class ServerReply;

// One of the three shops (gold, diamonds or stamina, by the catalogue entry it sells) without its widgets:
// the wallet, one row per amount of its catalogue entry, the purchases, and the way to the other two shops
// and back.
//
// The wallet shown is the PlayerState's, followed whenever it changes; a shop opened before the first one
// shows zeros, and one opened without a catalogue has no rows. A tap on a gold row buys that amount of
// gold (its amount text is sent, sign included), on a stamina row that row's stamina (its price text is
// sent); a diamond row buys nothing. One purchase at a time: taps while one is under way, or while its
// outcome is checked, do nothing. Only a reply whose "Success" is 1 counts: the balances under its "Data"
// ("Gold", "Diamond", "Power"; one that is absent keeps its amount) become the PlayerState's wallet, so the
// main menu shows them on return, unless a later purchase's wallet got there first. The shop never works a
// balance out itself: stamina bought without a "Power" in the reply (the server's stamina reply names only
// the diamonds), or any purchase whose reply has no "Data" object, reads the wallet again while the purchase
// is still under way and shows what the server holds. A refusal, or a request that could not be sent, says
// "购买失败" and leaves the wallet alone. When the answer is lost after the request may have arrived, the
// shop says it is checking, reads the wallet again and shows the server's (or says it could not confirm the
// result).
class ShopModel : public platform::ScreenModel
{
    Q_OBJECT

public:
    static inline const QString purchaseFailedText = QStringLiteral("购买失败");

    // A row as shown: its picture, the amount sold and its price as the shop writes it.
    struct Row
    {
        QString image;
        QString amount;
        QString price;
    };

    ShopModel(shop::EntryIndex kind, const ShopArguments &arguments, const HttpRequest &server,
              PlayerState &player, const PlayerRefresh &refresh, std::shared_ptr<PurchaseSequence> purchases,
              QObject *parent = nullptr);

    shop::EntryIndex kind() const { return m_kind; }
    // The picture of the shop's name in its header.
    QString titleImage() const;
    QList<Row> rows() const;
    // The amounts held, as shown: gold, diamonds, stamina.
    QString goldText() const;
    QString diamondsText() const;
    QString staminaText() const;
    // The other two shops, in the catalogue's order.
    QList<shop::EntryIndex> otherShops() const;

    // A tap on row `row`.
    void buy(int row);
    // A tab to another shop: it opens with the same catalogue.
    void openOtherShop(shop::EntryIndex entry);
    void back();

signals:
    void walletChanged();
    void openShop(shop::EntryIndex entry, const ShopArguments &arguments);
    void goBack();

private:
    // The rows of this shop's entry of the catalogue.
    ShopEntry items() const;
    // A purchase done: the balances its reply reports become the wallet; false when the reply leaves out
    // the balance bought, which the server then has to be asked for.
    bool takePurchaseReply(const ServerReply &reply, qint64 number);
    // The purchase of `context` ended with `outcome`.
    void settle(QObject *context, CallOutcome::Kind outcome);
    // Reads the wallet the server holds into the PlayerState, ending the purchase of `context`: after a
    // purchase done (quietly: a failed read leaves the balances the server last said), or `checking` one
    // whose answer was lost.
    void readWallet(QObject *context, bool checking);

    const shop::EntryIndex m_kind;
    const ShopCatalogue m_bigArr;
    const HttpRequest &m_server;
    PlayerState &m_player;
    const PlayerRefresh &m_refresh;
    const std::shared_ptr<PurchaseSequence> m_purchases;
    // Never null: an empty wallet before the PlayerState had one.
    UserStaticRef m_wallet;
    platform::LatestRequest m_purchase;
};
