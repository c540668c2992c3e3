/*
 * Adds pull-to-refresh and load-more to a scroll area by watching its viewport's mouse events and
 * its vertical scroll bar. Drags at the top become pullBy() steps that move the state from Idle
 * through Pulling to ReadyToRefresh. release() then starts Refreshing, which lasts until
 * endRefreshing(). setState() updates the header and places both bars. The loading flag, set by
 * startLoadingMore() and cleared by endLoadingMore(), keeps load-more from firing twice.
 */
#include "RefreshList.h"

#include "LoopSpinner.h"
#include "Scale.h"
#include "Theme.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>

namespace platform {

namespace {
const QString kPullText = QStringLiteral("下拉刷新");
const QString kReleaseText = QStringLiteral("松手刷新");
const QString kLoadingMoreText = QStringLiteral("加载...");
constexpr double kDesignBarHeight = 60;
} // namespace

// The list owns this object. The trigger distance is 60 design points scaled, for example 66 px on
// a 414-wide window.
RefreshList::RefreshList(QAbstractScrollArea *list)
    : QObject(list), m_list(list), m_triggerDistance(qRound(Scale::pt(kDesignBarHeight)))
{
    const Bar header = makeBar("refreshHeader", kPullText);
    m_header = header.widget;
    m_headerLabel = header.label;
    m_headerSpinner = header.spinner;
    const Bar footer = makeBar("refreshFooter", kLoadingMoreText);
    m_footer = footer.widget;
    m_footerSpinner = footer.spinner;

    m_list->viewport()->installEventFilter(this);
    QScrollBar *bar = m_list->verticalScrollBar();
    // Scrolling moves the viewport's children with the content; the bars stay pinned to the edges.
    connect(bar, &QScrollBar::valueChanged, this, [this] {
        placeBars();
        loadMoreIfAtEnd();
    });
}

RefreshList::Bar RefreshList::makeBar(const char *name, const QString &text)
{
    // Bars are children of the viewport, lying over the rows, and their opaque base background
    // hides the rows behind them.
    auto *widget = new QWidget(m_list->viewport());
    widget->setObjectName(name);
    widget->setAutoFillBackground(true);
    widget->setBackgroundRole(QPalette::Base);
    auto *row = new QHBoxLayout(widget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addStretch();
    auto *spinner = new LoopSpinner(widget);
    spinner->setColor(Theme::colour(Theme::Colour::RefreshSpinner));
    spinner->setFixedSize(22, 22);
    spinner->hide();
    row->addWidget(spinner);
    auto *label = new QLabel(text, widget);
    QFont font = label->font();
    font.setPixelSize(14);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::css(Theme::Colour::RefreshText)));
    row->addWidget(label);
    row->addStretch();
    widget->hide();
    return {widget, label, spinner};
}

void RefreshList::setLoadMoreEnabled(bool enabled)
{
    // Turning load-more off also ends a load under way and hides the footer.
    m_loadMoreEnabled = enabled;
    if (!enabled)
        endLoadingMore();
}

QString RefreshList::headerText() const
{
    return m_headerLabel->isHidden() ? QString() : m_headerLabel->text();
}

QString RefreshList::footerText() const
{
    return kLoadingMoreText;
}

void RefreshList::pullBy(int pixels)
{
    // Pulls are ignored during a refresh. With a trigger of 60, a pull of 40 is Pulling. Adding 25
    // (65) makes it ReadyToRefresh; then -80 clamps to 0, which is Idle.
    if (m_state == State::Refreshing)
        return;
    m_pullDistance = qMax(0, m_pullDistance + pixels);
    if (m_pullDistance == 0)
        setState(State::Idle);
    else
        setState(m_pullDistance >= m_triggerDistance ? State::ReadyToRefresh : State::Pulling);
}

void RefreshList::release()
{
    if (m_state == State::ReadyToRefresh) {
        beginRefreshing();
    } else if (m_state == State::Pulling) {
        // A pull short of the trigger snaps back. From Idle or Refreshing, letting go does
        // nothing.
        m_pullDistance = 0;
        setState(State::Idle);
    }
}

void RefreshList::beginRefreshing()
{
    if (m_state == State::Refreshing)
        return;
    // The state changes before refreshRequested(), so stateChanged listeners see Refreshing first.
    m_pullDistance = 0;
    setState(State::Refreshing);
    emit refreshRequested();
}

void RefreshList::endRefreshing()
{
    // Only a refresh ends here; a pull under way is left alone.
    if (m_state == State::Refreshing)
        setState(State::Idle);
}

void RefreshList::endLoadingMore()
{
    m_loadingMore = false;
    m_footerSpinner->stop();
    m_footer->hide();
}

void RefreshList::setState(State state)
{
    // The widgets are updated and placed on every call, since a pull can change distance without
    // changing state. The signal goes out only on a change.
    const bool changed = state != m_state;
    m_state = state;
    m_headerLabel->setText(state == State::ReadyToRefresh ? kReleaseText : kPullText);
    m_headerLabel->setVisible(state != State::Refreshing);
    m_headerSpinner->setVisible(state == State::Refreshing);
    if (state == State::Refreshing)
        m_headerSpinner->start();
    else
        m_headerSpinner->stop();
    m_header->setVisible(state != State::Idle);
    placeBars();
    if (changed)
        emit stateChanged(state);
}

void RefreshList::placeBars()
{
    const QWidget *viewport = m_list->viewport();
    // The header comes down with the pull, its lower edge following the finger, and rests fully shown
    // while refreshing.
    const int shown =
        m_state == State::Refreshing ? m_triggerDistance : qMin(m_pullDistance, m_triggerDistance * 3 / 2);
    m_header->setGeometry(0, shown - m_triggerDistance, viewport->width(), m_triggerDistance);
    m_header->raise();
    m_footer->setGeometry(0, viewport->height() - m_triggerDistance, viewport->width(), m_triggerDistance);
    m_footer->raise();
}

bool RefreshList::atTop() const
{
    const QScrollBar *bar = m_list->verticalScrollBar();
    return bar->value() <= bar->minimum();
}

bool RefreshList::atEnd() const
{
    const QScrollBar *bar = m_list->verticalScrollBar();
    return bar->value() >= bar->maximum();
}

bool RefreshList::canLoadMore() const
{
    return m_loadMoreEnabled && !m_loadingMore && !isRefreshing() && atEnd();
}

void RefreshList::loadMoreIfAtEnd()
{
    const QScrollBar *bar = m_list->verticalScrollBar();
    // Scrolling reaches an end only when the content is taller than the list; shorter content
    // loads more through the push-up in eventFilter.
    if (canLoadMore() && bar->maximum() > bar->minimum())
        startLoadingMore();
}

void RefreshList::startLoadingMore()
{
    // The flag holds until endLoadingMore(), so more scrolling at the end emits nothing.
    m_loadingMore = true;
    placeBars();
    m_footer->show();
    m_footerSpinner->start();
    emit loadMoreRequested();
}

bool RefreshList::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        m_pressed = true;
        // No pull can start during a refresh or from a list scrolled down.
        m_pressedAtTop = atTop() && m_state != State::Refreshing;
        m_dragIsPull = false;
        m_pressY = qRound(mouse->globalPosition().y());
        break;
    }
    case QEvent::MouseMove: {
        if (!m_pressed)
            break;
        // The drag is measured from the press in screen coordinates. A push-up needs more than
        // half the trigger, e.g. 30 px of 60.
        const int dragged = qRound(static_cast<QMouseEvent *>(event)->globalPosition().y()) - m_pressY;
        // A few pixels of wobble in a tap must not turn it into a pull.
        if (!m_dragIsPull && m_pressedAtTop && dragged > QApplication::startDragDistance())
            m_dragIsPull = true;
        if (m_dragIsPull) {
            // Passes the change that makes the pull equal the drag: dragged 80 with a pull of 50
            // pulls by 30. The move is consumed so the list does not scroll with it.
            pullBy(qMax(0, dragged) - m_pullDistance);
            return true;
        }
        // Pushing up at the end asks again: for content shorter than the list, which never scrolls, and
        // after a load that brought nothing new.
        if (dragged < -m_triggerDistance / 2 && canLoadMore())
            startLoadingMore();
        break;
    }
    case QEvent::MouseButtonRelease:
        if (!m_pressed)
            break;
        m_pressed = false;
        // A release that ends a pull is consumed, so the list beneath does not take it as a tap.
        if (m_dragIsPull) {
            m_dragIsPull = false;
            release();
            return true;
        }
        break;
    case QEvent::Resize:
        // Keeps the footer on the viewport's bottom edge.
        placeBars();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace platform
