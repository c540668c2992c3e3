#pragma once

#include <QImage>
#include <QLabel>

namespace platform {

// A label for a line of plain text that is repainted far more often than it changes, as the run screen's are,
// each second with the map below them. A text painted a second time is drawn into a picture as QLabel draws
// it, and the picture is copied until the text, its alignment, size, font, palette, style or enabled state
// changes. Anything else a label can show (a picture, rich text, wrapped lines, a frame, an indent or margin,
// a style sheet) is painted by QLabel itself.
class CachedLabel : public QLabel
{
public:
    explicit CachedLabel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool isPlainLine() const;
    void drawPicture(qreal ratio);

    QString m_paintedText;
    QImage m_picture;
    Qt::Alignment m_pictureAlignment;
};

} // namespace platform
