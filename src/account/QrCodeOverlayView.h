#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>

class QLabel;

namespace platform {
class ImageView;
}

// The player's QR code over the whole screen: a black layer at 0.8 alpha, the code 220 points across turned
// a quarter turn, and "扫一扫，加为好友" under it. A tap takes the overlay away; a press held for at least
// 0.5 s asks, once, when it ends, for the code as shown to be saved (saveRequested).
class QrCodeOverlayView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int longPressMs = 500;

    QrCodeOverlayView(const QImage &qrImage, QWidget *parent);

    // The code as the player sees it, turned.
    QImage shownImage() const;
    platform::ImageView *imageView() const { return m_imageView; }
    QLabel *captionLabel() const { return m_captionLabel; }
    // Whether the press under way has been held long enough to save on release.
    bool isHeldLong() const { return m_heldLong; }

signals:
    void saveRequested(const QImage &image);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    platform::ImageView *m_imageView;
    QLabel *m_captionLabel;
    QTimer m_longPress;
    bool m_heldLong = false;
};
