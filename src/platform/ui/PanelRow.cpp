/*
 * Paints a list row as a rounded panel, inset by its side margin and by 4 design points top and
 * bottom, all scaled by the row's design scale.
 */
#include "platform/ui/PanelRow.h"

#include "platform/ui/Theme.h"

#include <QPainter>

namespace platform {

PanelRow::PanelRow(double sideMargin, double cornerRadius, QWidget *parent)
    : ListRow(parent), m_sideMargin(sideMargin), m_cornerRadius(cornerRadius)
{}

void PanelRow::stateChanged()
{
    update();
}

void PanelRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = designScale();
    const QRectF panel = QRectF(rect()).adjusted(m_sideMargin * s, 4 * s, -m_sideMargin * s, -4 * s);
    painter.setPen(Qt::NoPen);
    // Only the pressed state picks the colour. A change of the current state repaints with the
    // same colour.
    painter.setBrush(Theme::colour(isPressed() ? Theme::Colour::PlainPressed : Theme::Colour::PanelGround));
    painter.drawRoundedRect(panel, m_cornerRadius * s, m_cornerRadius * s);
}

} // namespace platform
