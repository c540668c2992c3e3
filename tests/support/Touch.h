#pragma once
// A finger on the screen, as the mouse events Qt gives a touch: the left button held down from the press and
// through each move, let go at the release.

#include <QEvent>
#include <QPointF>

class QWidget;

// Sends one such event to `target` at `at`, in its own coordinates.
void sendTouch(QWidget *target, QEvent::Type type, QPointF at);
