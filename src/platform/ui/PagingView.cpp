#include "platform/ui/PagingView.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QWheelEvent>
#include <utility>

namespace platform {

namespace {

constexpr int slideMs = 300;
// One notch of a common mouse wheel.
constexpr int wheelNotch = 120;

} // namespace

PagingView::PagingView(QWidget *parent)
    : QWidget(parent), m_content(new QWidget(this)), m_slide(new QPropertyAnimation(m_content, "pos", this))
{
    m_content->setObjectName("pagingContent");
    m_slide->setDuration(slideMs);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_slide, &QPropertyAnimation::finished, this, [this] {
        if (std::exchange(m_playerSlide, false))
            emit turned(m_currentPage);
    });
    watch(this);
}

void PagingView::watch(QWidget *view)
{
    view->installEventFilter(this);
    for (QWidget *child : view->findChildren<QWidget *>())
        child->installEventFilter(this);
}

void PagingView::addPage(QWidget *page)
{
    page->setParent(m_content);
    page->show();
    watch(page);
}

void PagingView::setContentSize(const QSize &size)
{
    m_content->resize(size);
    scrollToPage(m_currentPage, false);
}

void PagingView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    scrollToPage(m_currentPage, false);
}

QSize PagingView::contentSize() const
{
    return m_content->size();
}

QPoint PagingView::contentOffset() const
{
    return -m_content->pos();
}

QPoint PagingView::clamped(const QPoint &offset) const
{
    return {qBound(0, offset.x(), qMax(0, m_content->width() - width())),
            qBound(0, offset.y(), qMax(0, m_content->height() - height()))};
}

void PagingView::setContentOffset(const QPoint &offset, bool animated)
{
    const QPoint target = clamped(offset);
    if (width() > 0)
        m_currentPage = qRound(double(target.x()) / width());
    m_slide->stop();
    m_playerSlide = false;
    if (!animated || contentOffset() == target) {
        m_content->move(-target);
        return;
    }
    m_slide->setStartValue(m_content->pos());
    m_slide->setEndValue(-target);
    m_slide->start();
}

int PagingView::pageCount() const
{
    return width() > 0 ? (m_content->width() + width() - 1) / width() : 0;
}

void PagingView::scrollToPage(int index, bool animated)
{
    if (width() <= 0) {
        // Turned to once the view has a size.
        m_currentPage = qMax(0, index);
        return;
    }
    setContentOffset({qBound(0, index, qMax(0, pageCount() - 1)) * width(), 0}, animated);
}

bool PagingView::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        return takeSwipe(watched, event);
    case QEvent::Wheel:
        return takeWheel(event);
    default:
        return false;
    }
}

bool PagingView::takeSwipe(QObject *watched, QEvent *event)
{
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const QPoint at = mouse->globalPosition().toPoint();
    if (event->type() == QEvent::MouseButtonPress) {
        // Seen again as it passes up to the parents that are watched too; the same press each time.
        m_pressed = true;
        m_pressAt = at;
        return false;
    }
    if (!m_pressed)
        return false;
    m_pressed = false;
    const QPoint moved = at - m_pressAt;
    if (qAbs(moved.x()) < qMax(1, width() / 10) || qAbs(moved.y()) >= qAbs(moved.x()))
        return false;
    // The widget pressed is let go far from itself, as a touch that left it: it ends its press (a row its
    // pressed look, a button its down state) without a tap.
    const QPointF away(-1e6, -1e6);
    QMouseEvent letGo(QEvent::MouseButtonRelease, away, away, Qt::LeftButton, Qt::NoButton,
                      mouse->modifiers());
    QCoreApplication::sendEvent(watched, &letGo);
    turnByPlayer(moved.x() < 0 ? 1 : -1);
    return true;
}

void PagingView::turnByPlayer(int step)
{
    scrollToPage(currentPage() + step, true);
    // A turn past either end moved nothing.
    m_playerSlide = m_slide->state() == QAbstractAnimation::Running;
}

bool PagingView::takeWheel(QEvent *event)
{
    const QPoint turned = static_cast<QWheelEvent *>(event)->angleDelta();
    if (qAbs(turned.x()) <= qAbs(turned.y()))
        return false;
    m_wheelTurned += turned.x();
    if (qAbs(m_wheelTurned) >= wheelNotch) {
        // Turned away from the player: the strip goes back, as a sideways scroll bar does.
        turnByPlayer(m_wheelTurned > 0 ? -1 : 1);
        m_wheelTurned = 0;
    }
    return true;
}

} // namespace platform
