#include "platform/ui/OutlinedLabel.h"

#include <QFontInfo>
#include <QPainter>
#include <QStyle>
#include <algorithm>

namespace platform {

namespace {

// The halo's width against the font's pixel size, and the least it may be.
constexpr double kHaloPerPixel = 0.1;
constexpr double kLeastHalo = 2;

} // namespace

OutlinedLabel::OutlinedLabel(const QColor &halo, QWidget *parent) : QLabel(parent), m_halo(halo) {}

void OutlinedLabel::paintEvent(QPaintEvent *)
{
    if (text().isEmpty())
        return;
    const double halo = std::max(kLeastHalo, QFontInfo(font()).pixelSize() * kHaloPerPixel);
    const OutlinedText::Look look{palette().color(QPalette::WindowText), m_halo, halo, halo};
    const QImage &picture = m_picture.image(text(), font(), look, devicePixelRatioF());
    // The text's box, not the halo around it, is placed by the label's alignment.
    const QSizeF textSize = picture.deviceIndependentSize() - QSizeF(2 * look.margin, 2 * look.margin);
    const QRect box = QStyle::alignedRect(layoutDirection(), alignment(), textSize.toSize(), contentsRect());
    QPainter painter(this);
    painter.drawImage(QPointF(box.topLeft()) - QPointF(look.margin, look.margin), picture);
}

} // namespace platform
