#pragma once

#include "platform/ui/ShapePicture.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

// A bar that fills from the left by its progress, with a text centred over it: the run's life bar. Back to
// front it draws the empty part in the "no" colour, the filled part (rounded at half the height) in the
// progress colour, the border and the text. A negative progress draws as 0; a progress above 1 is kept and
// drawn as a full bar. The bar keeps its progress through any change of frame.
class ZDProgressView : public QWidget
{
    Q_OBJECT

public:
    explicit ZDProgressView(const QRect &frame, QWidget *parent = nullptr);

    void setFrame(const QRect &frame) { setGeometry(frame); }
    void setProgress(double progress);
    double progress() const { return m_progress; }
    void setText(const QString &text);
    QString text() const { return m_text; }
    void setTextColor(const QColor &color);
    QColor textColor() const { return m_textColor; }
    void setTextFont(const QFont &font);
    // The empty part.
    void setNoColor(const QColor &color);
    QColor noColor() const { return m_noColor; }
    // The filled part.
    void setPrsColor(const QColor &color);
    QColor prsColor() const { return m_prsColor; }
    void setBorderColor(const QColor &color);
    QColor borderColor() const { return m_borderColor; }
    void setBorderWidth(double width);

    // Where the filled part lies: from the left, the bar's width times the progress, never below 0.
    QRectF fillRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The bar without its text, by the filled width to an eighth of a pixel.
    platform::ShapePicture m_bar;
    double m_progress = 0;
    QString m_text;
    QColor m_textColor = Qt::black;
    QFont m_textFont;
    QColor m_noColor = Qt::white;
    QColor m_prsColor = Qt::green;
    QColor m_borderColor = Qt::black;
    double m_borderWidth = 1;
};
