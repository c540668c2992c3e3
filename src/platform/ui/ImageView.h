#pragma once

#include <QPixmap>
#include <QWidget>

namespace platform {

// Paints a picture fitted by a content mode. Its rotation (radians, about the centre), scale (about the
// centre) and opacity are properties, so animations can turn, grow and fade the picture without touching
// the widget's geometry. The picture as fitted, turned and scaled is kept until one of those changes, so a
// repaint of an unchanged view only copies pixels.
class ImageView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double rotation READ rotation WRITE setRotation)
    Q_PROPERTY(double scale READ scale WRITE setScale)
    Q_PROPERTY(double opacity READ opacity WRITE setOpacity)

public:
    enum class ContentMode
    {
        ScaleToFill,
        AspectFit,
        AspectFill,
        Center
    };

    explicit ImageView(QWidget *parent = nullptr);
    explicit ImageView(const QPixmap &pixmap, QWidget *parent = nullptr);

    void setPixmap(const QPixmap &pixmap);
    QPixmap pixmap() const { return m_pixmap; }
    void setContentMode(ContentMode mode);
    ContentMode contentMode() const { return m_contentMode; }

    double rotation() const { return m_rotation; }
    void setRotation(double radians);
    double scale() const { return m_scale; }
    void setScale(double factor);
    double opacity() const { return m_opacity; }
    void setOpacity(double opacity);

    // Where the picture lands inside the widget for the current mode, before rotation and scale.
    QRectF imageRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The picture drawn at full opacity over a clear widget-sized pixmap, made anew when it is out of date.
    const QPixmap &placedPicture();

    QPixmap m_pixmap;
    QPixmap m_placed;
    // What m_placed was drawn from.
    qint64 m_placedKey = 0;
    QSize m_placedSize;
    qreal m_placedRatio = 0;
    ContentMode m_placedMode = ContentMode::ScaleToFill;
    double m_placedRotation = 0;
    double m_placedScale = 1;
    ContentMode m_contentMode = ContentMode::ScaleToFill;
    double m_rotation = 0;
    double m_scale = 1;
    double m_opacity = 1;
};

} // namespace platform
