/*
 * Runs the character screen: a carousel of pageCount characters, where each page is read through
 * m_showRequest and folded into a RoleDisplay. It also handles buying or upgrading the shown
 * character and choosing it to play with. Purchase and choice each allow one pending request. A
 * reply whose outcome is Unknown keeps that request open and starts a check, which reads the
 * wallet again and, for a purchase, the record; m_checks counts these checks so the spinner says
 * it is checking. Results reach the wallet through editWallet, and reach the session and the
 * player's own friend row through writeChosenCharacter.
 */
#include "store/RoleModel.h"

#include "model/UserPersonInfo.h"
#include "net/HttpRequest.h"
#include "net/ServerReply.h"
#include "net/ServerValue.h"
#include "platform/app/LogText.h"
#include "platform/http/HttpError.h"
#include "session/PlayerRefresh.h"
#include "session/PlayerState.h"
#include "session/TokenManage.h"

#include <QDebug>

RoleModel::RoleModel(const CharacterSetup &setup, const HttpRequest &server, TokenManage &session,
                     PlayerState &player, const PlayerRefresh &refresh, QObject *parent)
    : ScreenModel(parent), m_setup(setup), m_server(server), m_session(session), m_player(player),
      m_refresh(refresh), m_wallet(player.wallet()), m_pageIndex(pageOf(setup.personId))
{
    // The gold shop opened from here writes its purchases there too.
    connect(&m_player, &PlayerState::walletChanged, this, [this] {
        // A null wallet leaves the one this screen already shows.
        if (m_player.wallet()) {
            m_wallet = m_player.wallet();
            emit walletChanged();
        }
    });
}

int RoleModel::pageOf(const QString &personId)
{
    const std::optional<qint64> id = ServerValue::toId(personId);
    // With a large enough pageCount, id "3" opens page 2. An unreadable id, 0, or one above
    // pageCount opens page 0.
    return id && *id >= 1 && *id <= pageCount ? int(*id - 1) : 0;
}

// Wraps by a single step only (-1 to the last page, pageCount to 0), so callers move one page at a
// time.
int RoleModel::checkPageIndex(int index)
{
    if (index == -1)
        return pageCount - 1;
    if (index == pageCount)
        return 0;
    return index;
}

QString RoleModel::largeImage(int page)
{
    // Page 0 gives "p1.png"; smallImage below gives "p1_d.png".
    return QStringLiteral("p%1.png").arg(page + 1);
}

QString RoleModel::smallImage(int page)
{
    return QStringLiteral("p%1_d.png").arg(page + 1);
}

QString RoleModel::goldText() const
{
    return QString::number(m_wallet ? m_wallet->GoldCoins() : 0);
}

QString RoleModel::diamondText() const
{
    return QString::number(m_wallet ? m_wallet->Diamonds() : 0);
}

void RoleModel::updateLoading()
{
    // Page reads never spin, only purchase and choice requests do. While any check is counted, the
    // text says checking.
    setLoading(m_purchaseRequest.isPending() || m_selectRequest.isPending(),
               m_checks > 0 ? CallOutcome::checkingText : defaultLoadingText());
}

// The carousel

void RoleModel::leftButtonClick()
{
    turnTo(checkPageIndex(m_pageIndex - 1));
}

void RoleModel::rightButtonClick()
{
    turnTo(checkPageIndex(m_pageIndex + 1));
}

void RoleModel::turnTo(int page)
{
    m_pageIndex = page;
    // The figures on screen were the other character's.
    m_record.reset();
    // The default display hides the purchase button, so nothing can be bought until the new page's
    // record arrives.
    m_display = RoleDisplay();
    emit pageChanged();
    emit displayChanged();
    showPersonInfo();
}

void RoleModel::showPersonInfo()
{
    // Starting anew drops the reply still awaited for another page.
    QObject *context = m_showRequest.start();
    readRecord(context, personId(), [this, context](const std::optional<CurrentPersoninfo> &record) {
        m_showRequest.finish(context);
        if (record) {
            hold(*record);
        } else {
            // One failure up at a time, however many pages were turned.
            emit promptWithdrawn(loadFailedTag);
            tell({}, loadFailedText, platform::Prompt::Closing::Ok, loadFailedTag);
        }
    });
}

void RoleModel::readRecord(QObject *context, qint64 personId,
                           const std::function<void(const std::optional<CurrentPersoninfo> &)> &done)
{
    m_server.userPerson().getSelectedUserPersonInfoWithUserId(
        context, QString(), personId,
        [done](const ServerReply &reply) {
            // Both a refused reply and data that fromData cannot read come back as no record.
            done(reply.succeeded() ? CurrentPersoninfo::fromData(reply.data()) : std::nullopt);
        },
        [done](const platform::HttpError &) { done(std::nullopt); });
}

void RoleModel::hold(const CurrentPersoninfo &record)
{
    // shown builds on the current display, so a record without information, or an unknown
    // currency, keeps what was shown.
    m_display = m_display.shown(record);
    m_record = record;
    emit displayChanged();
}

// Purchase and upgrade

void RoleModel::buyOrUpgradeButtonClick()
{
    // Only for a record of this character that offers a purchase or an upgrade.
    if (!m_record || !m_display.purchaseVisible || m_purchaseRequest.isPending())
        return;
    // Level 0, which also covers any negative level but -1, means buying; a higher level means
    // upgrading.
    const bool buying = RoleDisplay::levelOf(*m_record) == 0;
    const qint64 id = personId();
    QObject *context = m_purchaseRequest.start();
    updateLoading();
    // An Unknown outcome leaves the request pending under the same context, so the check's reads
    // still belong to it and no second purchase can start.
    const auto settle = [this, context, id, buying](CallOutcome::Kind outcome) {
        if (outcome == CallOutcome::Kind::Unknown) {
            checkPurchase(context, id);
            return;
        }
        m_purchaseRequest.finish(context);
        updateLoading();
        if (outcome != CallOutcome::Kind::Done)
            tell({}, buying ? buyFailedText : upgradeFailedText);
    };
    auto completed = [this, settle, id, buying](const ServerReply &reply) {
        // A done reply is written before settle stops the spinner.
        const CallOutcome::Kind outcome = CallOutcome::of(reply, buying ? "BuyPerson" : "UpgradePerson");
        if (outcome == CallOutcome::Kind::Done)
            takePurchaseReply(reply, id);
        settle(outcome);
    };
    auto failed = [settle](const platform::HttpError &error) { settle(CallOutcome::of(error)); };
    if (buying)
        m_server.userPerson().buyPersonWithPersonId(context, id, completed, failed);
    else
        m_server.userPerson().getUpgradePersonWithPersonId(context, id, completed, failed);
}

void RoleModel::takePurchaseReply(const ServerReply &reply, qint64 personId)
{
    qInfo().noquote() << "character" << personId << "paid:" << platform::escapedJsonForLog(reply.data());
    const std::optional<UserPersonInfo> info = UserPersonInfo::fromData(reply.data());
    if (!info) {
        // Paid, but the reply does not say what the player holds now: whoever shows it asks again.
        m_player.walletOutdated();
        // The record is read again only if the paid character is still on screen.
        if (personId == this->personId())
            showPersonInfo();
        return;
    }
    editWallet([&info](UserStatic &wallet) { info->writeBalancesInto(wallet); });
    takeRecord(personId, *info);
}

void RoleModel::takeRecord(qint64 personId, const CurrentPersoninfo &record)
{
    // If the paid character is the one chosen, the session and the wallet take its new level.
    if (m_wallet && m_wallet->LastPersonId() == personId)
        writeChosenCharacter(personId, record);
    if (personId != this->personId())
        return;
    // The pending page read is cancelled so an older reply cannot overwrite this newer record.
    m_showRequest.cancel();
    hold(record);
}

void RoleModel::checkPurchase(QObject *context, qint64 personId)
{
    beginCheck();
    // The wallet is read first and the record second; if either read fails, the result is reported
    // as not confirmed.
    m_refresh.readWallet(context, [this, context, personId](PlayerRefresh::Outcome read) {
        if (read != PlayerRefresh::Outcome::Read) {
            endCheck(m_purchaseRequest, context, false);
            return;
        }
        readRecord(context, personId,
                   [this, context, personId](const std::optional<CurrentPersoninfo> &record) {
                       if (record)
                           takeRecord(personId, *record);
                       endCheck(m_purchaseRequest, context, record.has_value());
                   });
    });
}

void RoleModel::beginCheck()
{
    ++m_checks;
    updateLoading();
}

void RoleModel::endCheck(platform::LatestRequest &request, QObject *context, bool read)
{
    --m_checks;
    request.finish(context);
    updateLoading();
    if (!read)
        tell({}, CallOutcome::uncheckedText);
}

void RoleModel::editWallet(const std::function<void(UserStatic &)> &edit)
{
    const bool whole = m_wallet != nullptr;
    // The change goes into a new copy, so anyone still holding the previous wallet sees it
    // unchanged.
    const auto wallet = whole ? std::make_shared<UserStatic>(*m_wallet) : std::make_shared<UserStatic>();
    edit(*wallet);
    m_wallet = wallet;
    if (whole) {
        m_player.setWallet(wallet);
        return;
    }
    // No wallet had come from the server: this screen shows what it was told, and the menu asks for a whole
    // wallet rather than taking one that holds nothing else.
    emit walletChanged();
    m_player.walletOutdated();
}

// Choice

void RoleModel::selectPersonButtonClick()
{
    if (m_selectRequest.isPending())
        return;
    // Without a record, the level counts as 0 and the player is told the character is not owned. A
    // -1 level ignores the tap.
    const qint64 level = m_record ? RoleDisplay::levelOf(*m_record) : 0;
    if (level == -1)
        return;
    if (level == 0) {
        tell({}, notOwnedText);
        return;
    }
    const qint64 id = personId();
    // The record is copied now, so a page turn while the request is pending does not change what
    // gets written.
    const CurrentPersoninfo record = *m_record;
    QObject *context = m_selectRequest.start();
    updateLoading();
    const auto settle = [this, context, id, record](CallOutcome::Kind outcome) {
        if (outcome == CallOutcome::Kind::Unknown) {
            checkChoice(context, id, record);
            return;
        }
        m_selectRequest.finish(context);
        updateLoading();
        if (outcome != CallOutcome::Kind::Done) {
            tell({}, selectFailedText);
            return;
        }
        writeChosenCharacter(id, record);
        emit goBack();
    };
    m_server.userPerson().selectPersonWithPersonId(
        context, id, [settle](const ServerReply &reply) { settle(CallOutcome::of(reply, "SelectPerson")); },
        [settle](const platform::HttpError &error) { settle(CallOutcome::of(error)); });
}

void RoleModel::checkChoice(QObject *context, qint64 personId, const CurrentPersoninfo &record)
{
    beginCheck();
    m_refresh.readWallet(context, [this, context, personId, record](PlayerRefresh::Outcome outcome) {
        const bool read = outcome == PlayerRefresh::Outcome::Read;
        endCheck(m_selectRequest, context, read);
        if (!read)
            return;
        // The wallet names the character the server runs the player with.
        if (m_wallet->LastPersonId() != personId) {
            tell({}, selectFailedText);
            return;
        }
        writeChosenCharacter(personId, record);
        emit goBack();
    });
}

void RoleModel::writeChosenCharacter(qint64 personId, const CurrentPersoninfo &record)
{
    m_session.savepersonID(personId, QStringLiteral("personId"));
    const qint64 me = ServerValue::toInteger(m_session.getUserId());
    const QList<FriendInfoRef> friends = m_player.friends();
    // Only the friend row whose UserID matches the session's own id takes the chosen character and
    // its level.
    for (int row = 0; row < friends.size(); ++row) {
        if (friends.at(row) && friends.at(row)->UserID() == me)
            m_player.editFriend(row, [&](FriendInfo &own) {
                own.setPersonId(personId);
                own.setPersonLevel(record.Levels());
            });
    }
    editWallet([&](UserStatic &wallet) {
        wallet.setLastPersonId(personId);
        wallet.setLastPersonLevels(record.Levels());
        wallet.setLastPersonLifeValue(record.LifeValue());
        // The raw "LenValue" value is copied as the record holds it.
        wallet.setLastPersonLenValue(record.value(QStringLiteral("LenValue")));
    });
}

// Navigation

void RoleModel::toGoldShopButtonClick()
{
    // The gold shop opens with this screen's bigArr and an empty shopArr.
    emit openShop({.bigArr = m_setup.bigArr, .shopArr = {}});
}

void RoleModel::backButtonClick()
{
    emit goBack();
}
