/*
 * Shows a QR code over a screen and turns presses on it into a dismissal or a save. show() finds
 * or makes the screen's one overlay and links its saveRequested signal to the model. resizeEvent
 * lays out the veil, code and labels from placement(). The press and release handlers time each
 * press with a single-shot timer that marks it long; the release then removes the overlay or emits
 * savedPicture().
 */
#include "platform/ui/QrCodeOverlay.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/ScreenModel.h"
#include "platform/ui/Theme.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <numbers>

namespace platform {

namespace {

QImage qrCodeAt(const QImage &qrCode, QSize size)
{
    // The code is drawn onto a white picture of the given size, so any transparent part of it
    // shows white.
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    // A QR code is all whole squares: widening it without smoothing keeps its edges sharp.
    painter.drawImage(QRect(QPoint(), size), qrCode);
    return picture;
}

} // namespace

QrCodeOverlay::Placement QrCodeOverlay::placement(double width, double height)
{
    // On a 375 × 667 screen the scale is 1 and the side 220, so x is 77.5 and y is 183.5. The
    // title then sits at 158.5 and the caption at 408.5, with font 18. The 25 and 5 point gaps do
    // not scale.
    const double scale = width / 375;
    const double side = 220 * scale;
    const double x = (width - side) / 2;
    const double y = (height - side) / 2 - 40 * scale;
    return {
        .image = QRectF(x, y, side, side),
        .title = QRectF(x, y - 25, side, 21),
        .caption = QRectF(x, y + side + 5, side, 21),
        .fontSize = 18 * scale,
    };
}

QrCodeOverlay *QrCodeOverlay::show(QWidget *screen, ScreenModel *model, const QImage &qrCode,
                                   const QString &caption, const QString &title)
{
    // Only direct children count. An overlay already there keeps its own code and texts, and its
    // save connection is made only once.
    auto *overlay = screen->findChild<QrCodeOverlay *>(QString(), Qt::FindDirectChildrenOnly);
    if (!overlay) {
        overlay = new QrCodeOverlay(screen, qrCode, caption, title);
        connect(overlay, &QrCodeOverlay::saveRequested, model, &ScreenModel::savePicture);
    }
    // Fills the screen again and lifts the overlay over siblings added since it was made.
    overlay->setGeometry(screen->rect());
    overlay->raise();
    overlay->QWidget::show();
    return overlay;
}

QrCodeOverlay::QrCodeOverlay(QWidget *screen, const QImage &qrCode, const QString &caption,
                             const QString &title)
    : QWidget(screen), m_qrCode(qrCode)
{
    setObjectName(QStringLiteral("qrOverlay"));
    m_veil = new QWidget(this);
    m_veil->setObjectName(QStringLiteral("qrOverlayVeil"));
    // The veil, image and labels all let mouse events through, so every press lands on the overlay
    // itself.
    m_veil->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_veil->setAutoFillBackground(true);
    QPalette veil = m_veil->palette();
    veil.setColor(QPalette::Window, Theme::colour(Theme::Colour::OverlayVeil));
    m_veil->setPalette(veil);

    if (!title.isEmpty())
        m_titleLabel = addLabel("qrOverlayTitle", title);
    m_imageView = new ImageView(this);
    m_imageView->setObjectName(QStringLiteral("qrOverlayImage"));
    m_imageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_captionLabel = addLabel("qrOverlayCaption", caption);

    m_longPress.setSingleShot(true);
    m_longPress.setInterval(longPressMs);
    // The timer firing, not the release, marks the press as long.
    connect(&m_longPress, &QTimer::timeout, this, [this] { m_heldLong = true; });
}

QLabel *QrCodeOverlay::addLabel(const char *name, const QString &text)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::css(Theme::Colour::LightText)));
    return label;
}

void QrCodeOverlay::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_veil->setGeometry(rect());
    const Placement at = placement(width(), height());
    QFont font = this->font();
    font.setPixelSize(qMax(1, qRound(at.fontSize)));
    m_imageView->setGeometry(at.image.toRect());
    // The code is redrawn at the view's new size on each resize rather than stretched by the view.
    m_imageView->setPixmap(QPixmap::fromImage(qrCodeAt(m_qrCode, m_imageView->size())));
    m_imageView->setRotation(std::numbers::pi / 2);
    m_captionLabel->setGeometry(at.caption.toRect());
    m_captionLabel->setFont(font);
    if (m_titleLabel) {
        m_titleLabel->setGeometry(at.title.toRect());
        m_titleLabel->setFont(font);
    }
}

void QrCodeOverlay::mousePressEvent(QMouseEvent *event)
{
    // Every press is taken, so none reaches the screen beneath.
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    m_heldLong = false;
    m_longPress.start();
}

void QrCodeOverlay::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // A release with no press begun on the overlay (timer idle, no long mark) is ignored.
    const bool pressed = m_longPress.isActive() || m_heldLong;
    if (event->button() != Qt::LeftButton || !pressed)
        return;
    m_longPress.stop();
    if (!m_heldLong) {
        hide();
        // Uses deleteLater because the overlay is still inside its own event handler.
        deleteLater();
        return;
    }
    m_heldLong = false;
    emit saveRequested(savedPicture());
}

QImage QrCodeOverlay::savedPicture() const
{
    const qreal scale = screen() ? screen()->devicePixelRatio() : qApp->devicePixelRatio();
    // A 220 × 220 view at ratio 3 gives a 660 × 660 picture marked ratio 3, not turned.
    QImage picture = qrCodeAt(m_qrCode, m_imageView->size() * scale);
    picture.setDevicePixelRatio(scale);
    return picture;
}

} // namespace platform
