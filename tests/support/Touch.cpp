/*
 * Sends one synthetic mouse event for a finger, delivered synchronously; press and move hold the
 * left button, release holds none.
 */
#include "support/Touch.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

void sendTouch(QWidget *target, QEvent::Type type, QPointF at)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}
