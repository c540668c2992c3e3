/*
 * Shows a full-screen dark overlay with the player's QR code turned a quarter turn and a caption
 * under it. A left press starts a single-shot timer whose timeout marks the press as long. On
 * release, a short press deletes the overlay, and a long press emits the grabbed image of the
 * code.
 */
#include "account/QrCodeOverlayView.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Scale.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTransform>

using platform::Scale;

QrCodeOverlayView::QrCodeOverlayView(const QImage &qrImage, QWidget *parent)
    : QWidget(parent), m_imageView(new platform::ImageView(
                           QPixmap::fromImage(qrImage.transformed(QTransform().rotate(90))), this)),
      m_captionLabel(new QLabel(QStringLiteral("扫一扫，加为好友"), this))
{
    setObjectName("qrCodeOverlay");
    m_imageView->setObjectName("qrImageView");
    // Both children let mouse events through so every press and release reaches the overlay
    // itself.
    m_imageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_captionLabel->setObjectName("qrCaptionLabel");
    m_captionLabel->setAlignment(Qt::AlignCenter);
    m_captionLabel->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    m_captionLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_longPress.setSingleShot(true);
    m_longPress.setInterval(longPressMs);
    connect(&m_longPress, &QTimer::timeout, this, [this] { m_heldLong = true; });
    // `parent` is dereferenced here, so it cannot be null. The overlay starts at the parent's full
    // size.
    setGeometry(parent->rect());
}

QImage QrCodeOverlayView::shownImage() const
{
    return m_imageView->grab().toImage();
}

void QrCodeOverlayView::paintEvent(QPaintEvent *)
{
    // An alpha of 204 is 0.8 of 255.
    QPainter(this).fillRect(rect(), QColor(0, 0, 0, 204));
}

void QrCodeOverlayView::resizeEvent(QResizeEvent *)
{
    const int side = qRound(Scale::pt(220));
    // The code sits 40 points above the vertical centre.
    const int top = (height() - side) / 2 - qRound(Scale::pt(40));
    m_imageView->setGeometry((width() - side) / 2, top, side, side);
    // QRect::bottom() is the last pixel row, so +1 is the first row below the image, and the
    // caption starts 5 pixels lower.
    m_captionLabel->setGeometry(m_imageView->x(), m_imageView->geometry().bottom() + 1 + 5, side, 21);
    m_captionLabel->setFont(Scale::font(18));
}

void QrCodeOverlayView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_heldLong = false;
    // The timer's timeout sets m_heldLong only if the button is still down after longPressMs.
    m_longPress.start();
}

void QrCodeOverlayView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_longPress.stop();
    // A release before the timer fires counts as a tap.
    if (!m_heldLong) {
        deleteLater();
        hide();
        return;
    }
    // The flag is cleared first, so the next press starts fresh and each long press emits only
    // once.
    m_heldLong = false;
    emit saveRequested(shownImage());
}
