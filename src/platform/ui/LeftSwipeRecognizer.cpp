/*
 * Filters left-button presses and releases on a view and its children, remembering where and on
 * which widget each press began. A release on that same widget, after a move far enough and mostly
 * leftwards, emits swiped and is swallowed.
 */
#include "platform/ui/LeftSwipeRecognizer.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QWidget>

namespace platform {

LeftSwipeRecognizer::LeftSwipeRecognizer(QWidget *view, int minimumDistance)
    : QObject(view), m_minimumDistance(minimumDistance)
{
    view->installEventFilter(this);
    for (QWidget *child : view->findChildren<QWidget *>())
        child->installEventFilter(this);
}

bool LeftSwipeRecognizer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const QPoint at = mouse->globalPosition().toPoint();
    if (event->type() == QEvent::MouseButtonPress) {
        m_pressedOn = qobject_cast<QWidget *>(watched);
        m_pressAt = at;
        return false;
    }
    if (watched != m_pressedOn)
        return false;
    m_pressedOn = nullptr;
    const QPoint moved = at - m_pressAt;
    // With a minimum of 50, a move of (-80, 30) is a swipe. A move of (-80, 90) is not, because
    // its vertical part is not smaller than its leftward part.
    if (-moved.x() < m_minimumDistance || qAbs(moved.y()) >= -moved.x())
        return false;
    // The release is taken, so the button the swipe began on must be let up by hand.
    if (auto *button = qobject_cast<QAbstractButton *>(watched))
        button->setDown(false);
    emit swiped();
    return true;
}

} // namespace platform
