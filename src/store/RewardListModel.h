#pragma once

#include "platform/http/LatestRequest.h"
#include "platform/ui/ScreenModel.h"
#include "store/Reward.h"

#include <QList>
#include <QSet>
#include <QString>

class HttpRequest;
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
// A claim (a row tap) asks for the reward by its `IIDD`; taps on a reward whose claim is under way or done
// are ignored, and the spinner turns while any claim is under way. A claim is done only when the reply has
// "Success" 1 and a "Data": then the wallet its "Data" reports (gold, diamonds, stamina) and one reward
// fewer are written to the player's state, and 0.5 s later the row of that `IIDD` leaves the list, wherever
// it is by then. A wallet reply older than one already written is not written. A refused claim says the
// server's "ErrMsg", or "奖励领取失败" like a failed one, and leaves the row.
class RewardListModel : public platform::ScreenModel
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

    RewardListModel(const HttpRequest &server, PlayerState &player, QObject *parent = nullptr);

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
    void writeWallet(qint64 order, const QJsonValue &figures);
    void removeReward(qint64 id);
    void updateLoading();
    void tell(const QString &message);

    const HttpRequest &m_server;
    PlayerState &m_player;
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
};
