/*
 * Drives the runners list: it fetches the runners for a fixed box with the confirmed filter
 * values, keeps the filter panel's state, and turns a row tap into a player card. Each kind of
 * request runs through its own LatestRequest, whose context goes to the server call and is
 * finished in both the reply handler and the failure handler. A card needs three things, in any
 * order: the tapped runner, its statistics and the friends list. openCardIfReady runs after each
 * of them arrives, and the last one to arrive opens the card.
 */
#include "friends/RunningFriendModel.h"

#include "model/FriendInfo.h"
#include "net/HttpRequest.h"
#include "platform/ui/Timers.h"
#include "session/PlayerState.h"

namespace {

const QString runnersLoadFailed = QStringLiteral("加载错误");

// The box the runners are asked for: it covers every place the server knows, not the player's surroundings.
const QString minLat = QStringLiteral("0");
const QString minLng = QStringLiteral("0");
const QString maxLat = QStringLiteral("300");
const QString maxLng = QStringLiteral("300");

} // namespace

RunningFriendModel::RunningFriendModel(const HttpRequest &server, PlayerState &player, QObject *parent)
    : ScreenModel(parent), m_server(server), m_player(player)
{}

RunningFriendModel::Row RunningFriendModel::rowOf(const Runner &runner)
{
    return {.headImageUrl = runner.HeadImgUrl(),
            .name = runner.NickName(),
            .age = QStringLiteral("年龄:%1").arg(runner.OldYears()),
            .sexImage = QStringLiteral("%1.png").arg(runner.Sex())};
}

QString RunningFriendModel::emptyNote() const
{
    // The choice between the two notes uses the confirmed values, not the panel's current choices
    // that are not yet confirmed.
    if (!m_listed || !m_runners.isEmpty())
        return {};
    return m_sex.isEmpty() && m_oldYears.isEmpty() ? noRunnersText : noMatchText;
}

void RunningFriendModel::load()
{
    loadFriends();
}

void RunningFriendModel::refresh()
{
    fetchRunners(0, false);
}

void RunningFriendModel::loadMore()
{
    fetchRunners(loadMoreDelaySeconds, false);
}

void RunningFriendModel::applyFilter()
{
    // The filter is copied only here, which is what keeps later refreshes and load-mores on the
    // last confirmed choices.
    m_sex = m_filter.sexValue();
    m_oldYears = m_filter.oldYearsValue();
    fetchRunners(0, true);
}

void RunningFriendModel::fetchRunners(double delaySeconds, bool closesPanel)
{
    QObject *context = m_runnersRequest.start();
    const auto send = [this, context, closesPanel] {
        m_server.userFriends().getRunnersInfoWithMinLat(
            context, minLat, minLng, maxLat, maxLng, m_sex, m_oldYears, QString(),
            [this, context, closesPanel](const ServerReply &reply) {
                m_runnersRequest.finish(context);
                takeRunners(reply, closesPanel);
            },
            [this, context](const platform::HttpError &) {
                m_runnersRequest.finish(context);
                emit loadingEnded();
                emit error(runnersLoadFailed);
            });
    };
    // The delayed send is scheduled on the request's context, the same object its reply handlers
    // use.
    if (delaySeconds > 0)
        platform::after(context, delaySeconds, send);
    else
        send();
}

void RunningFriendModel::takeRunners(const ServerReply &reply, bool closesPanel)
{
    m_runners = Runner::listFromJson(reply.data());
    m_listed = true;
    emit runnersChanged();
    emit loadingEnded();
    // A panel the user has already closed gets no second slide-out.
    if (closesPanel && m_panelShown)
        movePanel(false);
}

// Filter panel

void RunningFriendModel::toggleFilterPanel()
{
    movePanel(!m_panelShown);
}

void RunningFriendModel::closeFilterPanel()
{
    if (m_panelShown)
        movePanel(false);
}

void RunningFriendModel::movePanel(bool shown)
{
    m_panelShown = shown;
    emit panelMoved(shown);
}

void RunningFriendModel::chooseSex(RunnerFilter::Sex sex)
{
    m_filter.chooseSex(sex);
    emit filterChanged();
}

void RunningFriendModel::toggleAgeList()
{
    m_filter.toggleAgeList();
    emit filterChanged();
}

void RunningFriendModel::toggleDistanceList()
{
    m_filter.toggleDistanceList();
    emit filterChanged();
}

void RunningFriendModel::chooseAge(int row)
{
    m_filter.chooseAge(row);
    emit filterChanged();
}

void RunningFriendModel::chooseDistance(int row)
{
    m_filter.chooseDistance(row);
    emit filterChanged();
}

// A runner's card

void RunningFriendModel::loadFriends()
{
    // A pending request is not sent twice, because its reply will still serve the tap that asked
    // for it.
    if (m_friendsRequest.isPending())
        return;
    QObject *context = m_friendsRequest.start();
    m_server.userFriends().getUserFriendInfoRequestWithCompleted(
        context,
        [this, context](const ServerReply &reply) {
            m_friendsRequest.finish(context);
            takeFriends(reply);
        },
        [this, context](const platform::HttpError &) {
            m_friendsRequest.finish(context);
            // With no tap waiting, the failure stays quiet. m_friendsLoaded stays false, so the
            // next tap asks again.
            if (!m_tapped)
                return;
            dropTap();
            emit error(runnersLoadFailed);
        });
}

void RunningFriendModel::takeFriends(const ServerReply &reply)
{
    // Without the list, a friend would be offered the add button: a reply without one counts as a failure.
    const std::optional<QList<FriendInfoRef>> friends = FriendInfo::listFromData(reply.data());
    if (!friends) {
        if (m_tapped) {
            dropTap();
            emit error(runnersLoadFailed);
        }
        return;
    }
    m_player.setFriends(*friends);
    m_friendsLoaded = true;
    openCardIfReady();
}

void RunningFriendModel::selectRunner(int row)
{
    // m_tapped doubles as the busy flag, so a second tap while a card is opening is dropped.
    if (m_tapped || row < 0 || row >= m_runners.size())
        return;
    const std::optional<qint64> userId = m_runners.at(row).userId();
    if (!userId)
        return;
    // The tap is recorded before the friends are asked for, so a failure of the friends request
    // can see that a tap is waiting and report it.
    m_tapped = m_runners.at(row);
    if (!m_friendsLoaded)
        loadFriends();
    fetchStatistics(*userId);
}

void RunningFriendModel::fetchStatistics(qint64 userId)
{
    QObject *context = m_statisticsRequest.start();
    m_server.userStatic().getUserStaticInfoRequestWithUserId(
        context, userId,
        [this, context](const ServerReply &reply) {
            m_statisticsRequest.finish(context);
            m_tappedStatic = UserStatic::fromData(reply.data());
            if (!m_tappedStatic) {
                // A reply without statistics ends the tap without showing an error.
                dropTap();
                return;
            }
            openCardIfReady();
        },
        [this, context](const platform::HttpError &) {
            m_statisticsRequest.finish(context);
            dropTap();
            emit error(runnersLoadFailed);
        });
}

void RunningFriendModel::openCardIfReady()
{
    if (!m_tapped || !m_tappedStatic || !m_friendsLoaded)
        return;
    // The runner is copied out because dropTap below resets m_tapped.
    const Runner runner = *m_tapped;
    // selectRunner records only runners that have an id, so this id is present and the 0 fallback
    // below is not reached from a tap.
    const std::optional<qint64> userId = runner.userId();
    const PlayerCard card{.headImgURL = runner.HeadImgUrl(),
                          .nickName = runner.NickName(),
                          .sex = runner.Sex(),
                          .userID = QString::number(userId.value_or(0)),
                          .addbtnHidden = userId && m_player.isSelfOrFriend(*userId),
                          .userStatic = m_tappedStatic};
    // State is cleared before the signal, so the model is already free for a new tap when the card
    // is pushed.
    dropTap();
    emit openPlayerCard(card);
}

void RunningFriendModel::dropTap()
{
    m_tapped.reset();
    m_tappedStatic.reset();
    // Only the statistics request is cancelled. A friends request still in flight lands and fills
    // PlayerState for later taps.
    m_statisticsRequest.cancel();
}

void RunningFriendModel::back()
{
    emit goBack();
}

void RunningFriendModel::backToMenu()
{
    emit goBackToMenu();
}
