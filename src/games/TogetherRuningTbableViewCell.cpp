/*
 * Draws a list row holding one game picture inset from its edges, and while the row is pressed
 * hides that picture and paints the selected background in its place. stateChanged switches the
 * picture's visibility and asks for a repaint, paintEvent then draws the background only in the
 * pressed state, and resizeEvent keeps the picture's inset in step with the row's height.
 */
#include "games/TogetherRuningTbableViewCell.h"

#include "platform/ui/ImageView.h"

#include <QPainter>

using platform::ImageView;

namespace {

// The picture's margin inside the row, as a share of the row's height.
constexpr double margin = 0.06;

} // namespace

TogetherRuningTbableViewCell::TogetherRuningTbableViewCell(QWidget *parent)
    : platform::ListRow(parent), m_typeOfGameImageView(new ImageView(this))
{
    m_typeOfGameImageView->setObjectName("typeOfGameImageView");
    m_typeOfGameImageView->setContentMode(ImageView::ContentMode::AspectFit);
}

void TogetherRuningTbableViewCell::setSelectedBackground(const QPixmap &picture)
{
    m_selectedBackground = picture;
    update();
}

void TogetherRuningTbableViewCell::stateChanged()
{
    // The pressed row shows its selected background in place of the picture.
    m_typeOfGameImageView->setVisible(!isPressed());
    update();
}

void TogetherRuningTbableViewCell::paintEvent(QPaintEvent *)
{
    // Not pressed, or with no background set, the row paints nothing, so the list's own background
    // shows through.
    if (!isPressed() || m_selectedBackground.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Scaled to fit the row and centred: a 200×100 background in a 375×130 row becomes 260×130,
    // drawn from x = (375 − 260) / 2 = 57.5, y = 0.
    const QSizeF fitted = m_selectedBackground.deviceIndependentSize().scaled(size(), Qt::KeepAspectRatio);
    painter.drawPixmap(
        QRectF(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted),
        m_selectedBackground, m_selectedBackground.rect());
}

void TogetherRuningTbableViewCell::resizeEvent(QResizeEvent *event)
{
    platform::ListRow::resizeEvent(event);
    // A 130-point row gives 130 × 0.06 = 7.8, rounded to 8, so the picture is 16 points narrower
    // and shorter than the row.
    const int inset = qRound(height() * margin);
    m_typeOfGameImageView->setGeometry(rect().adjusted(inset, inset, -inset, -inset));
}
