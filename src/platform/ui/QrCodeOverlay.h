#pragma once

#include <QImage>
#include <QRectF>
#include <QTimer>
#include <QWidget>

class QLabel;

namespace platform {

class ImageView;
class ScreenModel;

// A QR code shown large over a whole screen: black at 0.8 over the screen, the code turned a quarter turn, a
// caption under it and, where the screen asks for one, a title above it. A tap anywhere takes the overlay
// away; a press held for at least half a second, when it ends, has the screen's model save the code once into
// the album (ScreenModel::savePicture), which tells how it went. A screen keeps at most one overlay: showing
// it again shows the one it has.
class QrCodeOverlay : public QWidget
{
    Q_OBJECT

public:
    static constexpr int longPressMs = 500;

    // Where the parts go on a screen W × H points wide and high; sizes follow W/375.
    struct Placement
    {
        QRectF image;
        QRectF title;
        QRectF caption;
        double fontSize;
    };
    static Placement placement(double width, double height);
    // The caption that tells the player how to keep the code.
    static QString longPressCaption() { return QStringLiteral("长按将二维码保存到相册中"); }

    // The overlay over `screen`, showing `qrCode` with `caption` under it and `title`, unless empty, above;
    // a long press saves through `model`.
    static QrCodeOverlay *show(QWidget *screen, ScreenModel *model, const QImage &qrCode,
                               const QString &caption, const QString &title = {});

    // The picture a long press saves: the code at the size shown, upright.
    QImage savedPicture() const;
    QLabel *captionLabel() const { return m_captionLabel; }
    // Whether the press under way has been held long enough to save when it ends.
    bool isHeldLong() const { return m_heldLong; }

signals:
    // A long press ended: the model given to show() saves the picture.
    void saveRequested(const QImage &picture);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QrCodeOverlay(QWidget *screen, const QImage &qrCode, const QString &caption, const QString &title);
    QLabel *addLabel(const char *name, const QString &text);

    QImage m_qrCode;
    QWidget *m_veil = nullptr;
    QLabel *m_titleLabel = nullptr;
    ImageView *m_imageView = nullptr;
    QLabel *m_captionLabel = nullptr;
    QTimer m_longPress;
    bool m_heldLong = false;
};

} // namespace platform
