#pragma once

#include "model/WalletBalances.h"
#include "net/CallOutcome.h"
#include "platform/http/LatestRequest.h"
#include "platform/ui/ScreenModel.h"
#include "store/Reward.h"

#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

class HttpRequest;
class PlayerRefresh;
class PlayerState;
class ServerReply;

// The reward messages' rules, apart from their widgets: the rewards the player's friends sent, page after
// page, and their claims.
//
// Paging belongs to the screen: a refresh asks for page 1 and replaces the list with its reply (the rows
// shown stay until it comes); a load-more asks, 1 s after it starts, for the page after the last one that
// brought rewards, and appends its reply. Only the latest page request is heard: a refresh drops a load-more
// under way, and a load-more during a refresh ends at once, since the refresh brings the first page. A reward
// already shown, or already claimed here, is not added again. A page failure ends its header or footer and
// says "加载失败".
//
// A claim (a row tap) asks for the reward by its `IIDD`; taps on a reward whose claim is under way, checked
// or done are ignored, and the spinner turns while any claim is under way. A claim is done when the reply's
// "Success" is 1: then the wallet its "Data" reports (gold, diamonds, stamina; without them, whoever shows
// the wallet asks for it) and one reward fewer are written to the player's state, and 0.5 s later the row of
// that `IIDD` leaves the list, wherever it is by then. A wallet reply older than one already written is not
// written. A refused claim, or one that could not be sent, says "奖励领取失败" and leaves the row.
//
// A claim whose answer was lost after it may have arrived is checked: the spinner says so while the first
// page is read again, as a refresh, and then the wallet. The list then shows what the server holds (a reward
// it credited is gone, one it did not may be claimed again) and the wallet is the server's; a read that fails
// is told as a result not confirmed. One check answers for every claim in doubt.
class RewardModel : public platform::ScreenModel
{
    Q_OBJECT

public:
    static constexpr double loadMoreDelaySeconds = 1.0;
    static constexpr double removalDelaySeconds = 0.5;

    // What the row of a reward shows.
    struct Row
    {
        QString headImageUrl = {};
        QString nickName = {};
        QString date = {};       // "AddDate" up to its first space
        QString rewardText = {}; // "领取  <RewardValues>"
        QString typeImage = {};  // "gold.png", "diamond.png", or none for another currency

        friend bool operator==(const Row &, const Row &) = default;
    };
    static Row rowOf(const Reward &reward);

    RewardModel(const HttpRequest &server, PlayerState &player, const PlayerRefresh &refresh,
                QObject *parent = nullptr);

    const QList<Reward> &rewards() const { return m_rewards; }
    Row rowAt(int index) const { return rowOf(m_rewards.value(index)); }
    // Whether the reward of row `index` is being claimed, or was claimed and waits to leave the list.
    bool isClaimed(int index) const;

    void refresh();
    void loadMore();
    void claim(int index);
    void back();

signals:
    // The list changed as a whole.
    void rewardsChanged();
    void refreshEnded();
    void loadMoreEnded();
    void goBack();

private:
    enum class PageKind
    {
        Refresh,
        More
    };
    void fetchPage(PageKind kind, qint64 page);
    void takePage(PageKind kind, qint64 page, const ServerReply &reply);
    // The page request in flight ends: its header or footer stops.
    void endPage(PageKind kind);
    // The rewards of a page not already shown nor claimed.
    QList<Reward> newRewards(const QList<Reward> &page) const;

    void takeClaim(qint64 id, qint64 order, const ServerReply &reply);
    // The claim of `id` ended with `outcome`.
    void settleClaim(qint64 id, CallOutcome::Kind outcome);
    void checkClaims();
    // The refresh a check waits for has ended; false when no check waited.
    bool answerCheck(bool listed);
    void endCheck(QObject *context, bool read);
    void writeWallet(qint64 order, const std::optional<WalletBalances> &balances);
    void removeReward(qint64 id);
    void updateLoading();

    const HttpRequest &m_server;
    PlayerState &m_player;
    const PlayerRefresh &m_refresh;
    QList<Reward> m_rewards;
    // The last page that brought rewards; 0 before the first.
    qint64 m_lastPage = 0;
    platform::LatestRequest m_pageRequest;
    PageKind m_pageKind = PageKind::Refresh;

    QSet<qint64> m_claiming;
    QSet<qint64> m_claimed;
    // Claims are numbered as they are sent; the wallet written last came with claim m_walletOrder.
    qint64 m_claimsSent = 0;
    qint64 m_walletOrder = 0;

    // Claims whose answer was lost; they stay among m_claiming until the check ends.
    QSet<qint64> m_doubted;
    platform::LatestRequest m_check;
    // What the check does once the refresh it asked for has ended.
    std::function<void(bool listed)> m_checkWaits;
};
