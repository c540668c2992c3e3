#pragma once

#include "friends/Runner.h"
#include "friends/RunnerFilter.h"
#include "model/PlayerCard.h"
#include "platform/http/LatestRequest.h"
#include "platform/ui/ScreenModel.h"

#include <QList>
#include <QString>
#include <optional>

class HttpRequest;
class PlayerState;
class ServerReply;

// The runners list's rules, apart from its widgets: the runners the server lists for its fixed box, the
// filter panel's choices and whether the panel is on screen, and where a row tap leads.
//
// A refresh, a load-more (which asks 1 s after it starts and repeats the first page: the server has no
// paging) and the filter's OK all ask for the runners with the filter last confirmed by OK, so a filter stays
// applied until OK confirms another; every reply replaces the list, an empty one empties it, and only the
// latest request is heard. A list a reply left empty says why instead of standing blank (emptyNote): no
// runner matches the filter confirmed, or, without one, there is no runner at all. Each reply or failure ends
// the spinners (loadingEnded); a failure says "加载错误" and keeps the rows shown. The OK reply slides the
// panel out if it is still on screen; a failed OK leaves it there.
//
// A row tap asks for that runner's statistics and opens the card once they and the player's friends have
// arrived (the friends are asked for at load, and again by a tap if they have not come, and written to the
// PlayerState): the card hides its add button for a friend and for the player's own row. A tap while one is
// under way is ignored; a statistics reply without "Data" opens nothing.
class RunningFriendModel : public platform::ScreenModel
{
    Q_OBJECT

public:
    static constexpr double loadMoreDelaySeconds = 1.0;

    // What the row of a runner shows.
    struct Row
    {
        QString headImageUrl = {};
        QString name = {};
        QString age = {};      // "年龄:<OldYears>"
        QString sexImage = {}; // "<Sex>.png"

        friend bool operator==(const Row &, const Row &) = default;
    };
    static Row rowOf(const Runner &runner);

    RunningFriendModel(const HttpRequest &server, PlayerState &player, QObject *parent = nullptr);

    static inline const QString noMatchText = QStringLiteral("没有符合筛选条件的跑友");
    static inline const QString noRunnersText = QStringLiteral("暂时没有跑友");

    const QList<Runner> &runners() const { return m_runners; }
    // What the list shows where it has no rows: empty until a reply has come, and while there are rows.
    QString emptyNote() const;
    Row rowAt(int index) const { return rowOf(m_runners.value(index)); }
    const RunnerFilter &filter() const { return m_filter; }
    bool isPanelShown() const { return m_panelShown; }
    bool isOpeningCard() const { return m_tapped.has_value(); }

    // The screen was made: the friends are asked for.
    void load();
    void refresh();
    void loadMore();

    // The filter panel.
    void toggleFilterPanel();
    void closeFilterPanel();
    void chooseSex(RunnerFilter::Sex sex);
    void toggleAgeList();
    void toggleDistanceList();
    void chooseAge(int row);
    void chooseDistance(int row);
    void applyFilter();

    void selectRunner(int row);
    void back();
    void backToMenu();

signals:
    void runnersChanged();
    // The refresh and load-more spinners stop.
    void loadingEnded();
    void filterChanged();
    // The panel slides in (shown) or out.
    void panelMoved(bool shown);

    void openPlayerCard(const PlayerCard &card);
    void goBack();
    void goBackToMenu();

private:
    // Asks for the runners with the confirmed filter, after `delaySeconds`; the reply of an OK also closes
    // the panel.
    void fetchRunners(double delaySeconds, bool closesPanel);
    void takeRunners(const ServerReply &reply, bool closesPanel);
    void loadFriends();
    void takeFriends(const ServerReply &reply);
    void fetchStatistics(qint64 userId);
    void openCardIfReady();
    void dropTap();
    void movePanel(bool shown);

    const HttpRequest &m_server;
    PlayerState &m_player;
    QList<Runner> m_runners;
    // Whether a reply has listed the runners yet.
    bool m_listed = false;
    RunnerFilter m_filter;
    // The values OK confirmed, sent with every runners request.
    QString m_sex;
    QString m_oldYears;
    bool m_panelShown = false;

    // Whether this screen's request for the friends was answered.
    bool m_friendsLoaded = false;
    // The runner whose card a tap is opening, and its statistics once they came.
    std::optional<Runner> m_tapped;
    UserStaticRef m_tappedStatic;

    platform::LatestRequest m_runnersRequest;
    platform::LatestRequest m_friendsRequest;
    platform::LatestRequest m_statisticsRequest;
};
