#include "platform/ui/ListRow.h"

namespace platform {

ListRow::ListRow(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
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
