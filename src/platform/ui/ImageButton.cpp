/*
 * Draws a button from a picture fetched by name from ImageLibrary. While the button is held down,
 * a translucent rounded shade is laid over it, and an outlined white title is centred in what the
 * title margins leave. The setters store their value and schedule a repaint, and paintEvent places
 * the text from titleRect.
 */
#include "platform/ui/ImageButton.h"

#include "platform/ui/ImageLibrary.h"

#include <QPainter>
#include <QPainterPath>

namespace platform {

ImageButton::ImageButton(QWidget *parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
}

ImageButton *ImageButton::create(QWidget *parent, const char *objectName, const QString &imageName,
                                 const QString &accessibleName)
{
    auto *button = new ImageButton(parent);
    button->setObjectName(QLatin1String(objectName));
    button->setBackgroundImage(imageName);
    button->setAccessibleName(accessibleName);
    return button;
}

void ImageButton::setBackgroundImage(const QString &imageName)
{
    m_backgroundName = imageName;
    // An empty name clears the picture without a lookup, so ImageLibrary logs nothing for it.
    m_background = imageName.isEmpty() ? QPixmap() : ImageLibrary::named(imageName);
    update();
}

void ImageButton::setTitleMargins(const QMargins &margins)
{
    m_titleMargins = margins;
    update();
}

QRectF ImageButton::titleRect() const
{
    const QFontMetricsF metrics(font());
    // The height is ascent plus descent, with no leading, so paintEvent sets the baseline one
    // descent above the box's bottom.
    const QSizeF size(metrics.horizontalAdvance(text()), metrics.ascent() + metrics.descent());
    QRectF title(QPointF(), size);
    title.moveCenter(QRectF(rect().marginsRemoved(m_titleMargins)).center());
    return title;
}

QSize ImageButton::sizeHint() const
{
    // With no picture the hint is a fixed 120 by 44; otherwise it is the picture's size in points,
    // not device pixels.
    return m_background.isNull() ? QSize(120, 44) : m_background.deviceIndependentSize().toSize();
}

void ImageButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_background.isNull())
        painter.drawPixmap(rect(), m_background);
    if (isDown()) {
        QPainterPath shade;
        // A radius of half the height fully rounds both ends.
        shade.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        painter.fillPath(shade, QColor(0, 0, 0, 40));
    }
    if (text().isEmpty())
        return;
    // White with a dark edge, readable on any picture.
    QPainterPath title;
    title.addText(titleRect().bottomLeft() - QPointF(0, QFontMetricsF(font()).descent()), font(), text());
    // The width grows with the pixel size and is at least 2, so a font sized in points, whose
    // pixelSize is -1, gets 2. The outline is drawn before the fill, so the white covers its inner
    // half.
    painter.setPen(QPen(QColor(0, 0, 0, 110), qMax(2.0, font().pixelSize() / 8.0), Qt::SolidLine,
                        Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(title);
    painter.fillPath(title, Qt::white);
}

} // namespace platform
