/*
 * A full-screen overlay over a screen widget that shows a QR code on a dark veil, with an optional
 * title and a caption. show() reuses an overlay that is already a direct child of the screen, or
 * makes one, then fills the screen with it and raises it. An overlay that is reused keeps the code
 * and title it was made with. resizeEvent places everything through placement() and redraws the
 * code at the image view's size. A press released before 500 ms closes the overlay, while a longer
 * one saves a device-pixel picture and leaves the overlay open.
 */
#include "games/GameQrOverlayView.h"

#include "platform/ui/Alert.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Theme.h"
#include "util/GameViewUtil.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <numbers>

namespace {

// The press that saves the code rather than close the overlay.
constexpr qint64 longPressMs = 500;

QImage qrCodeAt(const QImage &qrCode, QSize size)
{
    // The picture is filled with white before the code is drawn, so transparent parts of the code
    // come out white.
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    // A QR code is all whole squares: widening it without smoothing keeps its edges sharp.
    painter.drawImage(QRect(QPoint(), size), qrCode);
    return picture;
}

} // namespace

GameQrOverlayView::Placement GameQrOverlayView::placement(double width, double height)
{
    // Everything scales by the width against a 375-wide design. At 375 × 667 the square is 220 at
    // (77.5, 183.5), 40 above centre. The title sits at y 158.5, the caption at 408.5, and the
    // font is 18.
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

GameQrOverlayView *GameQrOverlayView::show(QWidget *screen, const QImage &qrCode, bool withTitle)
{
    // Only direct children are searched, so an overlay deeper inside the screen is not reused.
    auto *overlay = screen->findChild<GameQrOverlayView *>(QString(), Qt::FindDirectChildrenOnly);
    if (!overlay)
        overlay = new GameQrOverlayView(screen, qrCode, withTitle);
    overlay->setGeometry(screen->rect());
    overlay->raise();
    // The static `show` declared in this class hides QWidget's `show()`, so the base call must be
    // qualified.
    overlay->QWidget::show();
    return overlay;
}

GameQrOverlayView::GameQrOverlayView(QWidget *screen, const QImage &qrCode, bool withTitle)
    : QWidget(screen), m_qrCode(qrCode)
{
    setObjectName(QStringLiteral("qrOverlay"));
    m_veil = new QWidget(this);
    m_veil->setObjectName(QStringLiteral("qrOverlayVeil"));
    // The veil and the labels let presses through, so the overlay itself receives every press and
    // release.
    m_veil->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_veil->setAutoFillBackground(true);
    QPalette veil = m_veil->palette();
    // An alpha of 204 out of 255 darkens the screen beneath by about 80%.
    veil.setColor(QPalette::Window, QColor(0, 0, 0, 204));
    m_veil->setPalette(veil);

    // Without a title, `m_titleLabel` stays null, and resizeEvent checks for it.
    if (withTitle)
        m_titleLabel = addLabel(QStringLiteral("扫一扫，加入比赛一起跑"));
    m_imageView = new platform::ImageView(this);
    m_imageView->setObjectName(QStringLiteral("qrOverlayImage"));
    m_imageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_captionLabel = addLabel(QStringLiteral("长按将二维码保存到相册中"));
}

QLabel *GameQrOverlayView::addLabel(const QString &text)
{
    auto *label = new QLabel(text, this);
    label->setAlignment(Qt::AlignCenter);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setStyleSheet(
        QStringLiteral("color: %1;").arg(platform::Theme::css(platform::Theme::Colour::LightText)));
    return label;
}

void GameQrOverlayView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_veil->setGeometry(rect());
    const Placement at = placement(width(), height());
    QFont font = this->font();
    // The font size is kept at least 1 pixel, so a very narrow overlay still gets a valid font.
    font.setPixelSize(qMax(1, qRound(at.fontSize)));
    m_imageView->setGeometry(at.image.toRect());
    // The pixmap is rebuilt at the view's exact size on each resize, so the view never has to
    // scale the code.
    m_imageView->setPixmap(QPixmap::fromImage(qrCodeAt(m_qrCode, m_imageView->size())));
    m_imageView->setRotation(std::numbers::pi / 2);
    m_captionLabel->setGeometry(at.caption.toRect());
    m_captionLabel->setFont(font);
    if (m_titleLabel) {
        m_titleLabel->setGeometry(at.title.toRect());
        m_titleLabel->setFont(font);
    }
}

void GameQrOverlayView::mousePressEvent(QMouseEvent *event)
{
    m_pressed.start();
    event->accept();
}

void GameQrOverlayView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // A release with no press recorded since the last release is ignored.
    if (!m_pressed.isValid())
        return;
    // The timer is invalidated before acting, so each press leads to at most one close or one
    // save.
    const bool longPress = m_pressed.elapsed() >= longPressMs;
    m_pressed.invalidate();
    if (longPress)
        save();
    else
        deleteLater();
}

QImage GameQrOverlayView::savedPicture() const
{
    // The ratio comes from the widget's screen when it has one, otherwise from the application.
    const qreal scale = screen() ? screen()->devicePixelRatio() : qApp->devicePixelRatio();
    // The picture is drawn at physical pixels. For example, a 220 × 220 view at ratio 3 gives 660
    // × 660, tagged with ratio 3.
    QImage picture = qrCodeAt(m_qrCode, m_imageView->size() * scale);
    picture.setDevicePixelRatio(scale);
    return picture;
}

void GameQrOverlayView::save()
{
    const bool saved = GameViewUtil::saveToPictures(savedPicture());
    // The alert shows only on success, but `saveFinished` reports the result either way.
    if (saved)
        platform::Alert::show(QString(), QStringLiteral("成功保存到相册"),
                              {QStringLiteral("取消"), QStringLiteral("确定")});
    emit saveFinished(saved);
}
