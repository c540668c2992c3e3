#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

class QWidget;

namespace platform {

// Recognises a left swipe made with the mouse or a finger anywhere on a view, its children included: a press,
// a move mostly to the left of at least `minimumDistance` pixels, and the release. A swipe that began on a
// button does not also tap it.
class LeftSwipeRecognizer : public QObject
{
    Q_OBJECT

public:
    // Watches `view` and every widget inside it at the time of the call.
    LeftSwipeRecognizer(QWidget *view, int minimumDistance);

signals:
    void swiped();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int m_minimumDistance;
    QPointer<QWidget> m_pressedOn;
    QPoint m_pressAt;
};

} // namespace platform
