/*
 * Paints a distance badge over the ImageButton's image: the distance in large outlined text, a
 * caption with its score and coin bonuses, and the selected overlay on top. Setters store their
 * string and request a repaint; paintEvent does all the drawing, scaled to the button's height.
 */
#include "run/MeterButton.h"

#include "platform/ui/ImageLibrary.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <QPainterPath>

using platform::Theme;
using Colour = platform::Theme::Colour;

MeterButton::MeterButton(QWidget *parent) : platform::ImageButton(parent) {}

void MeterButton::setMeter(const QString &meter)
{
    m_meter = meter;
    setAccessibleName(meter.isEmpty() ? QString() : meter + "m");
    update();
}

void MeterButton::setScore(const QString &score)
{
    m_score = score;
    update();
}

void MeterButton::setCoin(const QString &coin)
{
    m_coin = coin;
    update();
}

void MeterButton::setSelected(bool selected)
{
    // Returns before update() when nothing changes, so repeated calls cost no repaint.
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void MeterButton::paintEvent(QPaintEvent *event)
{
    platform::ImageButton::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    // Sizes are in units of an 86-pixel-high badge: at height 43 the unit is 0.5, so the distance
    // is 15 px on a baseline at 22 px.
    const double unit = height() / 86.0;
    if (!m_meter.isEmpty()) {
        QFont big = font();
        big.setBold(true);
        big.setPixelSize(qRound(30 * unit));
        // The distance in outlined white, readable on the bright and the plain badge alike.
        QPainterPath distance;
        const QString text = m_meter + "m";
        const QPointF origin((width() - QFontMetricsF(big).horizontalAdvance(text)) / 2, 44 * unit);
        distance.addText(origin, big, text);
        painter.setPen(
            QPen(Theme::colour(Colour::MeterOutline), 3 * unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Stroking before filling lets the white fill cover the stroke's inner half, so only the
        // outer edge of the outline shows.
        painter.drawPath(distance);
        painter.fillPath(distance, Qt::white);

        QFont small = font();
        small.setPixelSize(qRound(12 * unit));
        painter.setFont(small);
        painter.setPen(Theme::colour(Colour::MeterCaption));
        painter.drawText(QRectF(0, 52 * unit, width(), 24 * unit), Qt::AlignCenter,
                         QStringLiteral("积分%1  金币%2").arg(m_score, m_coin));
    }
    // Drawn last, the selected image covers the base image and both texts.
    if (m_selected)
        painter.drawPixmap(rect(), platform::ImageLibrary::named("distance_selected.png"));
}
