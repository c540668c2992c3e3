#include "platform/ui/CachedLabel.h"

#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <QTextDocument>

namespace platform {

CachedLabel::CachedLabel(QWidget *parent) : QLabel(parent) {}

bool CachedLabel::isPlainLine() const
{
    const Qt::TextInteractionFlags laidOutByDocument =
        Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable;
    if (wordWrap() || frameWidth() != 0 || margin() != 0 || indent() > 0 || buddy() ||
        (textInteractionFlags() & laidOutByDocument) || testAttribute(Qt::WA_StyleSheetTarget))
        return false;
    if (!pixmap().isNull() || !picture().isNull() || movie())
        return false;
    return textFormat() == Qt::PlainText || (textFormat() == Qt::AutoText && !Qt::mightBeRichText(text()));
}

void CachedLabel::paintEvent(QPaintEvent *event)
{
    // A text painted for the first time is painted as QLabel paints it: a label whose text changes with every
    // paint, as a clock's does, would otherwise pay for pictures it never copies.
    if (!isPlainLine() || text() != m_paintedText) {
        m_paintedText = text();
        m_picture = {};
        QLabel::paintEvent(event);
        return;
    }
    if (m_paintedText.isEmpty())
        return;
    QPainter painter(this);
    // The device painted on, not the screen: a label rendered into a picture takes the picture's ratio.
    const qreal ratio = painter.paintEngine()->paintDevice()->devicePixelRatioF();
    if (m_picture.isNull() || m_pictureAlignment != alignment() || m_picture.devicePixelRatio() != ratio)
        drawPicture(ratio);
    painter.drawImage(QPointF(0, 0), m_picture);
}

// As QLabel draws a line of plain text: by the style, in the label's font and foreground role, aligned in the
// contents rectangle and laid out in the text's own direction.
void CachedLabel::drawPicture(qreal ratio)
{
    m_picture = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    m_picture.setDevicePixelRatio(ratio);
    m_picture.fill(Qt::transparent);
    m_pictureAlignment = alignment();

    const Qt::LayoutDirection direction = m_paintedText.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const int flags = int(QStyle::visualAlignment(direction, alignment())) |
                      (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
    QPainter painter(&m_picture);
    painter.setFont(font());
    painter.setLayoutDirection(layoutDirection());
    style()->drawItemText(&painter, contentsRect(), flags, palette(), isEnabled(), m_paintedText,
                          foregroundRole());
}

void CachedLabel::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::EnabledChange:
    case QEvent::LayoutDirectionChange:
    case QEvent::ActivationChange:
    case QEvent::ContentsRectChange:
        m_picture = {};
        break;
    default:
        break;
    }
    QLabel::changeEvent(event);
}

void CachedLabel::resizeEvent(QResizeEvent *event)
{
    m_picture = {};
    QLabel::resizeEvent(event);
}

} // namespace platform
