#include "platform/ui/ListRow.h"

namespace platform {

ListRow::ListRow(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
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
