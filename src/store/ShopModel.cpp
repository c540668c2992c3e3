/*
 * Runs one shop for its screen: rows built from its catalogue entry, the wallet followed from the
 * PlayerState, and purchases sent to the server. A purchase passes from buy through the reply
 * handlers to settle, or to readWallet when the answer is lost or leaves out the balance bought;
 * m_purchase stays under way until one of them ends it, and while it does buy ignores taps. A
 * number from the shared PurchaseSequence tags each purchase and each wallet read, and accept
 * decides whether its balances may still be written.
 */
#include "store/ShopModel.h"

#include "model/WalletBalances.h"
#include "net/HttpRequest.h"
#include "net/ServerReply.h"
#include "session/PlayerRefresh.h"
#include "session/PlayerState.h"
#include "store/PurchaseSequence.h"

#include <algorithm>
#include <utility>

namespace {

// Row n shows picture n of its shop; the rows after the fifth show the fifth.
QStringList itemImages(shop::EntryIndex kind)
{
    switch (kind) {
    case shop::Gold:
        return {"qiepian_13.png", "qiepian_18.png", "qiepian_21.png", "qiepian_24.png", "qiepian_37.png"};
    case shop::Diamond:
        return {"diamond_03.png", "diamond_06.png", "diamond_09.png", "diamond_12.png", "diamond_15.png"};
    case shop::Stamina:
        return {"power_03.png", "power_07.png", "power_10.png", "power_14.png", "power_17.png"};
    }
    return {};
}

} // namespace

ShopModel::ShopModel(shop::EntryIndex kind, const ShopArguments &arguments, const HttpRequest &server,
                     PlayerState &player, const PlayerRefresh &refresh,
                     std::shared_ptr<PurchaseSequence> purchases, QObject *parent)
    : ScreenModel(parent), m_kind(kind), m_bigArr(arguments.bigArr), m_server(server), m_player(player),
      m_refresh(refresh), m_purchases(std::move(purchases)),
      m_wallet(player.wallet() ? player.wallet() : std::make_shared<UserStatic>())
{
    // A null wallet from the PlayerState is ignored, so m_wallet stays non-null.
    connect(&m_player, &PlayerState::walletChanged, this, [this] {
        if (m_player.wallet()) {
            m_wallet = m_player.wallet();
            emit walletChanged();
        }
    });
}

QString ShopModel::titleImage() const
{
    switch (m_kind) {
    case shop::Gold:
        return QStringLiteral("qiepian_44.png");
    case shop::Diamond:
        return QStringLiteral("qiepian_53.png");
    case shop::Stamina:
        return QStringLiteral("qiepian_64.png");
    }
    return {};
}

ShopEntry ShopModel::items() const
{
    return m_bigArr.value(m_kind);
}

QList<ShopModel::Row> ShopModel::rows() const
{
    const QStringList images = itemImages(m_kind);
    const ShopEntry sold = items();
    QList<Row> rows;
    for (qsizetype index = 0; index < sold.size(); ++index) {
        const ShopItem &item = sold.at(index);
        // Example: a diamond row priced "6" shows "6元", and the seventh row of any shop takes
        // picture min(6, 4) = 4.
        rows.append({.image = images.at(std::min<qsizetype>(index, images.size() - 1)),
                     .amount = item.amount,
                     .price = m_kind == shop::Diamond ? QStringLiteral("%1元").arg(item.price) : item.price});
    }
    return rows;
}

QString ShopModel::goldText() const
{
    return QString::number(m_wallet->GoldCoins());
}

QString ShopModel::diamondsText() const
{
    return QString::number(m_wallet->Diamonds());
}

QString ShopModel::staminaText() const
{
    return QString::number(m_wallet->Powers());
}

QList<shop::EntryIndex> ShopModel::otherShops() const
{
    QList<shop::EntryIndex> others;
    for (shop::EntryIndex entry : {shop::Gold, shop::Diamond, shop::Stamina})
        if (entry != m_kind)
            others.append(entry);
    return others;
}

void ShopModel::buy(int row)
{
    const ShopEntry sold = items();
    // Diamond rows never buy, and a tap while m_purchase is pending is dropped.
    if (m_kind == shop::Diamond || row < 0 || row >= sold.size() || m_purchase.isPending())
        return;
    // The number is drawn before sending, so any wallet read started later gets a higher one.
    const qint64 number = m_purchases->next();
    QObject *context = m_purchase.start();
    setLoading(true);
    const char *call = m_kind == shop::Gold ? "BuyGold" : "BuyPower";
    auto completed = [this, context, call, number](const ServerReply &reply) {
        const CallOutcome::Kind outcome = CallOutcome::of(reply, call);
        // A confirmed reply whose balances could not all be taken goes to a quiet wallet read,
        // which ends the purchase itself; settle is not reached then.
        if (outcome == CallOutcome::Kind::Done && !takePurchaseReply(reply, number))
            return readWallet(context, false);
        settle(context, outcome);
    };
    auto failed = [this, context](const platform::HttpError &error) {
        settle(context, CallOutcome::of(error));
    };
    if (m_kind == shop::Gold)
        m_server.userStatic().buyGoldWithGold(context, sold.at(row).amount, completed, failed);
    else
        m_server.userStatic().buyPowerWithPower(context, sold.at(row).price, completed, failed);
}

void ShopModel::settle(QObject *context, CallOutcome::Kind outcome)
{
    // A lost answer keeps the purchase pending and hands it to a checking read.
    if (outcome == CallOutcome::Kind::Unknown) {
        readWallet(context, true);
        return;
    }
    m_purchase.finish(context);
    setLoading(false);
    if (outcome != CallOutcome::Kind::Done)
        tell({}, purchaseFailedText, platform::Prompt::Closing::Cancel);
}

// The purchase stays under way, so no tap buys again, until the wallet the server holds has come.
void ShopModel::readWallet(QObject *context, bool checking)
{
    if (checking)
        setLoading(true, CallOutcome::checkingText);
    // The wallet read is newer than any purchase sent before it, whose reply must not put an older balance
    // back.
    const qint64 number = m_purchases->next();
    m_refresh.readWallet(context, [this, context, number, checking](PlayerRefresh::Outcome read) {
        // The purchase ends here whatever the read brings; a quiet read that fails says nothing.
        m_purchase.finish(context);
        setLoading(false);
        if (read == PlayerRefresh::Outcome::Read)
            m_purchases->accept(number);
        else if (checking)
            tell({}, CallOutcome::uncheckedText, platform::Prompt::Closing::Cancel);
    });
}

bool ShopModel::takePurchaseReply(const ServerReply &reply, qint64 number)
{
    const std::optional<WalletBalances> balances = WalletBalances::fromPurchase(reply.data());
    if (!balances)
        return false;
    // A false accept means a newer wallet is already in place; true is returned so no read
    // follows.
    if (!m_purchases->accept(number))
        return true;
    // The copy keeps what the reply leaves out: a stamina reply with only "Diamond" updates the
    // diamonds, keeps the old stamina and returns false, so buy reads the wallet.
    auto wallet = std::make_shared<UserStatic>(*m_wallet);
    balances->writeInto(*wallet);
    m_player.setWallet(wallet);
    return m_kind != shop::Stamina || balances->hasPowers();
}

void ShopModel::openOtherShop(shop::EntryIndex entry)
{
    // The tab of the shop already open does nothing; another shop opens with the same catalogue
    // and no shopArr.
    if (entry != m_kind)
        emit openShop(entry, {.bigArr = m_bigArr, .shopArr = {}});
}

void ShopModel::back()
{
    emit goBack();
}
