#include "platform/ui/ListRow.h"

#include <QAbstractButton>
#include <QChildEvent>

namespace platform {

ListRow::ListRow(QWidget *parent, double designWidth) : QWidget(parent), m_designWidth(designWidth) {}

bool ListRow::event(QEvent *event)
{
    // Only a row's controls take presses: its buttons, and its fields, which a click gives the focus. Its
    // other parts let them through to the row itself, and so to the list, whatever they do while pressed: a
    // part hidden under the finger would take the release with it.
    if (event->type() == QEvent::ChildPolished) {
        auto *part = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child());
        if (part && !qobject_cast<QAbstractButton *>(part) && !(part->focusPolicy() & Qt::ClickFocus))
            part->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    return QWidget::event(event);
}

QRect ListRow::designRect(double x, double y, double w, double h) const
{
    const double s = designScale();
    return QRect(qRound(x * s), qRound(y * s), qRound(w * s), qRound(h * s));
}

void ListRow::setPressed(bool pressed)
{
    if (pressed == m_pressed)
        return;
    m_pressed = pressed;
    stateChanged();
}

void ListRow::setCurrent(bool current)
{
    if (current == m_current)
        return;
    m_current = current;
    stateChanged();
}

} // namespace platform
