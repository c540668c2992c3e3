#pragma once

#include <QObject>
#include <QPointer>

class QAbstractScrollArea;
class QLabel;
class QWidget;

namespace platform {

class LoopSpinner;

// Pull-to-refresh and load-more for a scrolling list. Dragging the list down while it is at its top shows a
// header over its top edge, "下拉刷新" until the pull passes the trigger distance, then "松手刷新"; letting
// go there starts a refresh (a spinner) and emits refreshRequested(). With load-more enabled, reaching the
// end of the list (or pushing further up there) shows the footer "加载..." and emits loadMoreRequested(),
// once until endLoadingMore(). The object belongs to the list.
class RefreshList : public QObject
{
    Q_OBJECT

public:
    enum class State
    {
        Idle,
        Pulling,
        ReadyToRefresh,
        Refreshing
    };

    explicit RefreshList(QAbstractScrollArea *list);

    void setLoadMoreEnabled(bool enabled);
    bool isLoadMoreEnabled() const { return m_loadMoreEnabled; }

    // Shows the refreshing header and emits refreshRequested(), unless a refresh is already under way.
    void beginRefreshing();
    void endRefreshing();
    void endLoadingMore();

    bool isRefreshing() const { return m_state == State::Refreshing; }
    bool isLoadingMore() const { return m_loadingMore; }
    State state() const { return m_state; }
    // The header's text: "下拉刷新", "松手刷新", or none while refreshing (the spinner says it).
    QString headerText() const;
    QString footerText() const;
    QWidget *headerView() const { return m_header; }
    QWidget *footerView() const { return m_footer; }

    // The drag's own steps, for tests and for code that drives the list: pulls further down by `pixels`
    // (negative pulls back up), then lets go.
    void pullBy(int pixels);
    void release();
    int pullDistance() const { return m_pullDistance; }
    int triggerDistance() const { return m_triggerDistance; }

signals:
    void stateChanged(platform::RefreshList::State state);
    void refreshRequested();
    void loadMoreRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Bar
    {
        QWidget *widget;
        QLabel *label;
        LoopSpinner *spinner;
    };
    Bar makeBar(const char *name, const QString &text);
    void setState(State state);
    void placeBars();
    bool canLoadMore() const;
    void loadMoreIfAtEnd();
    void startLoadingMore();
    bool atTop() const;
    bool atEnd() const;

    QAbstractScrollArea *m_list;
    QWidget *m_header;
    QLabel *m_headerLabel;
    LoopSpinner *m_headerSpinner;
    QWidget *m_footer;
    LoopSpinner *m_footerSpinner;
    State m_state = State::Idle;
    int m_pullDistance = 0;
    int m_triggerDistance;
    bool m_loadMoreEnabled = false;
    bool m_loadingMore = false;

    // The mouse drag on the list's viewport.
    bool m_pressed = false;
    bool m_pressedAtTop = false;
    bool m_dragIsPull = false;
    int m_pressY = 0;
};

} // namespace platform
