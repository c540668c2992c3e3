#include "store/RewardModel.h"

#include "model/UserStatic.h"
#include "model/WalletBalances.h"
#include "net/HttpRequest.h"
#include "platform/ui/Timers.h"
#include "session/PlayerRefresh.h"
#include "session/PlayerState.h"

#include <algorithm>
#include <utility>

namespace {

const QString rewardsLoadFailed = QStringLiteral("加载失败");
const QString claimFailed = QStringLiteral("奖励领取失败");

} // namespace

RewardModel::RewardModel(const HttpRequest &server, PlayerState &player, const PlayerRefresh &refresh,
                         QObject *parent)
    : ScreenModel(parent), m_server(server), m_player(player), m_refresh(refresh)
{}

RewardModel::Row RewardModel::rowOf(const Reward &reward)
{
    const QString type = reward.ReWardType();
    QString typeImage;
    if (type == QLatin1String("GoldCoins"))
        typeImage = QStringLiteral("gold.png");
    else if (type == QLatin1String("Diamonds"))
        typeImage = QStringLiteral("diamond.png");
    return {.headImageUrl = reward.HeadImgUrl(),
            .nickName = reward.NickName(),
            .date = reward.AddDate().section(QLatin1Char(' '), 0, 0),
            .rewardText = QStringLiteral("领取  %1").arg(reward.RewardValues()),
            .typeImage = typeImage};
}

bool RewardModel::isClaimed(int index) const
{
    if (index < 0 || index >= m_rewards.size())
        return false;
    const std::optional<qint64> id = m_rewards.at(index).id();
    return id && (m_claiming.contains(*id) || m_claimed.contains(*id));
}

// Pages

void RewardModel::refresh()
{
    fetchPage(PageKind::Refresh, 1);
}

void RewardModel::loadMore()
{
    if (m_pageRequest.isPending()) {
        // A refresh under way brings the first page; a load-more under way brings the next one.
        if (m_pageKind == PageKind::Refresh)
            emit loadMoreEnded();
        return;
    }
    fetchPage(PageKind::More, m_lastPage + 1);
}

void RewardModel::fetchPage(PageKind kind, qint64 page)
{
    // A refresh drops the load-more under way, whose footer then stops.
    if (m_pageRequest.isPending() && m_pageKind == PageKind::More)
        emit loadMoreEnded();
    QObject *context = m_pageRequest.start();
    m_pageKind = kind;
    const auto send = [this, context, kind, page] {
        m_server.users().getRewardMsgListWithPageNum(
            context, page,
            [this, context, kind, page](const ServerReply &reply) {
                m_pageRequest.finish(context);
                takePage(kind, page, reply);
            },
            [this, context, kind](const platform::HttpError &) {
                m_pageRequest.finish(context);
                endPage(kind);
                // A check that waited for the list says the result is not confirmed instead.
                if (kind == PageKind::More || !answerCheck(false))
                    tell({}, rewardsLoadFailed, platform::Prompt::Closing::CancelOrOk);
            });
    };
    if (kind == PageKind::More)
        platform::after(context, loadMoreDelaySeconds, send);
    else
        send();
}

void RewardModel::takePage(PageKind kind, qint64 page, const ServerReply &reply)
{
    const QList<Reward> received = Reward::listFromJson(reply.data());
    if (kind == PageKind::Refresh) {
        m_rewards.clear();
        m_lastPage = 0;
    }
    // A page that brought nothing is asked again by the next load-more: rewards may have come meanwhile.
    if (!received.isEmpty())
        m_lastPage = page;
    m_rewards.append(newRewards(received));
    emit rewardsChanged();
    endPage(kind);
    if (kind == PageKind::Refresh)
        answerCheck(true);
}

void RewardModel::endPage(PageKind kind)
{
    if (kind == PageKind::Refresh)
        emit refreshEnded();
    else
        emit loadMoreEnded();
}

QList<Reward> RewardModel::newRewards(const QList<Reward> &page) const
{
    QSet<qint64> shown;
    for (const Reward &reward : m_rewards) {
        if (const std::optional<qint64> id = reward.id())
            shown.insert(*id);
    }
    QList<Reward> fresh;
    for (const Reward &reward : page) {
        const std::optional<qint64> id = reward.id();
        if (id && (shown.contains(*id) || m_claimed.contains(*id)))
            continue;
        if (id)
            shown.insert(*id);
        fresh.append(reward);
    }
    return fresh;
}

// Claims

void RewardModel::claim(int index)
{
    if (index < 0 || index >= m_rewards.size() || isClaimed(index))
        return;
    const Reward &reward = m_rewards.at(index);
    // A reward without an id cannot be named to the server, nor found again when its claim is done.
    const std::optional<qint64> id = reward.id();
    if (!id)
        return;
    m_claiming.insert(*id);
    const qint64 order = ++m_claimsSent;
    updateLoading();
    m_server.users().getTheRewardWithIIDD(
        this, reward.value(QStringLiteral("IIDD")),
        [this, id = *id, order](const ServerReply &reply) { takeClaim(id, order, reply); },
        [this, id = *id](const platform::HttpError &error) { settleClaim(id, CallOutcome::of(error)); });
}

void RewardModel::takeClaim(qint64 id, qint64 order, const ServerReply &reply)
{
    const CallOutcome::Kind outcome = CallOutcome::of(reply, "GetTheReward");
    if (outcome == CallOutcome::Kind::Done) {
        // Counted as claimed before the spinner stops, so that nothing woken by the stop can claim it again.
        m_claimed.insert(id);
        writeWallet(order, WalletBalances::fromClaim(reply.data()));
        m_player.setRewardCount(std::max<qint64>(m_player.rewardCount() - 1, 0));
        platform::after(this, removalDelaySeconds, [this, id] { removeReward(id); });
    }
    settleClaim(id, outcome);
}

void RewardModel::settleClaim(qint64 id, CallOutcome::Kind outcome)
{
    if (outcome == CallOutcome::Kind::Unknown) {
        m_doubted.insert(id);
        checkClaims();
        return;
    }
    m_claiming.remove(id);
    updateLoading();
    if (outcome != CallOutcome::Kind::Done)
        tell({}, claimFailed, platform::Prompt::Closing::CancelOrOk);
}

void RewardModel::checkClaims()
{
    // A check under way is replaced: the new one reads after every claim now in doubt.
    QObject *context = m_check.start();
    updateLoading();
    m_checkWaits = [this, context](bool listed) {
        if (!listed) {
            endCheck(context, false);
            return;
        }
        m_refresh.readWallet(context, [this, context](PlayerRefresh::Outcome read) {
            endCheck(context, read == PlayerRefresh::Outcome::Read);
        });
    };
    // The refresh that ends next is this one or a newer one.
    refresh();
}

bool RewardModel::answerCheck(bool listed)
{
    const std::function<void(bool)> waiting = std::exchange(m_checkWaits, {});
    if (waiting)
        waiting(listed);
    return bool(waiting);
}

void RewardModel::endCheck(QObject *context, bool read)
{
    m_check.finish(context);
    m_claiming.subtract(m_doubted);
    m_doubted.clear();
    updateLoading();
    if (!read)
        tell({}, CallOutcome::uncheckedText, platform::Prompt::Closing::CancelOrOk);
}

void RewardModel::writeWallet(qint64 order, const std::optional<WalletBalances> &balances)
{
    if (order < m_walletOrder)
        return;
    m_walletOrder = order;
    const UserStaticRef current = m_player.wallet();
    if (!current || !balances) {
        // Nothing to write the balances into, or no balances: whoever shows the wallet asks for it.
        m_player.walletOutdated();
        return;
    }
    auto wallet = std::make_shared<UserStatic>(*current);
    balances->writeInto(*wallet);
    m_player.setWallet(wallet);
}

void RewardModel::removeReward(qint64 id)
{
    const qsizetype removed =
        m_rewards.removeIf([id](const Reward &reward) { return reward.id() == std::optional<qint64>(id); });
    if (removed > 0)
        emit rewardsChanged();
}

void RewardModel::updateLoading()
{
    setLoading(!m_claiming.isEmpty(), m_check.isPending() ? CallOutcome::checkingText : defaultLoadingText());
}

void RewardModel::back()
{
    emit goBack();
}
