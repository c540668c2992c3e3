#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QRectF>
#include <QWidget>

class QLabel;

namespace platform {
class ImageView;
}

// A game's join QR code shown large over a whole screen: black at 0.8 over the screen, the code turned a
// quarter turn, "长按将二维码保存到相册中" under it and, where the screen asks for it,
// "扫一扫，加入比赛一起跑" above it. A tap anywhere takes the overlay away; a press of at least half a
// second, when it ends, saves the code once into the pictures folder (the album) as the player sees it, and a
// saved picture is told with "成功保存到相册"; a failed save says nothing. A screen keeps at most one
// overlay: showing it again shows the one it has.
class GameQrOverlayView : public QWidget
{
    Q_OBJECT

public:
    // Where the parts go on a screen W × H points wide and high; sizes follow W/375.
    struct Placement
    {
        QRectF image;
        QRectF title;
        QRectF caption;
        double fontSize;
    };
    static Placement placement(double width, double height);

    // The overlay over `screen`, showing `qrCode`; the title only `withTitle`.
    static GameQrOverlayView *show(QWidget *screen, const QImage &qrCode, bool withTitle);

    // The picture a long press saves: the code at the size shown, upright.
    QImage savedPicture() const;

signals:
    // A long press saved the code (true) or could not (false).
    void saveFinished(bool saved);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    GameQrOverlayView(QWidget *screen, const QImage &qrCode, bool withTitle);
    QLabel *addLabel(const QString &text);
    void save();

    QImage m_qrCode;
    QWidget *m_veil = nullptr;
    QLabel *m_titleLabel = nullptr;
    platform::ImageView *m_imageView = nullptr;
    QLabel *m_captionLabel = nullptr;
    QElapsedTimer m_pressed;
};
