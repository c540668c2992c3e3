/*
 * A map marker that cycles through frames on a timer. setAnnotationImages() draws each image onto
 * its own clear 32 × 32 frame and shows the first one. It starts the timer only when there are two
 * or more frames. On each tick, showNextFrame() steps the index round through showFrame(), which
 * shows a clear marker for an index with no frame.
 */
#include "util/MyAnimatedAnnotationView.h"

#include <QPainter>
#include <QTimer>

namespace {

QPixmap clearMarker()
{
    QPixmap clear(MyAnimatedAnnotationView::side, MyAnimatedAnnotationView::side);
    clear.fill(Qt::transparent);
    return clear;
}

} // namespace

MyAnimatedAnnotationView::MyAnimatedAnnotationView(const QString &reuseIdentifier)
    : platform::MapAnnotationView(reuseIdentifier), m_timer(new QTimer(this))
{
    m_timer->setInterval(frameMs);
    connect(m_timer, &QTimer::timeout, this, &MyAnimatedAnnotationView::showNextFrame);
    setImage(clearMarker());
}

void MyAnimatedAnnotationView::setAnnotationImages(const QList<QPixmap> &images)
{
    // The timer is stopped so it cannot step through the new frames before they are built.
    m_timer->stop();
    m_annotationImages = images;
    m_frames.clear();
    for (const QPixmap &image : images) {
        // A frame takes the image's pixel ratio, so a 2× image gets a 64 × 64 pixel frame that
        // still measures 32 points.
        const qreal ratio = image.isNull() ? 1.0 : image.devicePixelRatio();
        QPixmap frame(QSize(side, side) * ratio);
        frame.setDevicePixelRatio(ratio);
        frame.fill(Qt::transparent);
        QPainter painter(&frame);
        const QSizeF size = image.deviceIndependentSize();
        // A 20 × 24 image is drawn at (6, 4).
        painter.drawPixmap(QPointF((side - size.width()) / 2, (side - size.height()) / 2), image);
        m_frames.append(frame);
    }
    showFrame(0);
    if (m_frames.size() > 1)
        m_timer->start();
}

void MyAnimatedAnnotationView::showNextFrame()
{
    if (!m_frames.isEmpty())
        showFrame((m_currentFrame + 1) % int(m_frames.size()));
}

void MyAnimatedAnnotationView::showFrame(int index)
{
    m_currentFrame = index;
    if (index < m_frames.size()) {
        setImage(m_frames[index]);
    } else {
        setImage(clearMarker());
    }
}
