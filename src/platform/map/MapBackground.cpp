#include "platform/map/MapBackground.h"

#include <QPainter>
#include <cmath>

namespace platform {

namespace {

// Grid lines sit this far apart on screen at whole zoom levels and twice as far just before the next one.
constexpr double kGridSpacingPixels = 64;

} // namespace

void MapBackground::paint(QPainter &painter, const MapCamera &camera, MapType type) const
{
    const bool satellite = type == MapType::Satellite;
    const QRectF viewRect(QPointF(0, 0), camera.viewSize);
    painter.save();
    // The ground fills whole pixels: antialiased, the same fill goes through the rasterizer at half again the
    // cost.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(viewRect, satellite ? QColor(52, 66, 58) : QColor(242, 239, 233));

    // Spacing in map points: a power of two, so lines stay put on the ground while zooming.
    const double pixels = camera.pixelsPerMapPoint();
    const double spacing = std::exp2(std::ceil(std::log2(kGridSpacingPixels / pixels)));
    const QRectF visible = camera.visibleMapRect();

    const QColor minor = satellite ? QColor(255, 255, 255, 28) : QColor(214, 209, 199);
    const QColor major = satellite ? QColor(255, 255, 255, 52) : QColor(196, 190, 178);
    const double firstX = std::floor(visible.left() / spacing);
    const double lastX = std::ceil(visible.right() / spacing);
    const double firstY = std::floor(visible.top() / spacing);
    const double lastY = std::ceil(visible.bottom() / spacing);
    const auto colourOf = [&](double i) { return std::fmod(i, 4) == 0 ? major : minor; };

    if (camera.rotation == 0) {
        // Unturned, each line is a pixel-wide fill in view pixels: stroking it, or letting the painter
        // transform map points, costs as much as the whole background.
        const QTransform mapToView = camera.mapToView();
        for (double i = firstX; i <= lastX; ++i) {
            const double x = mapToView.map(QPointF(i * spacing, 0)).x();
            painter.fillRect(QRectF(x - 0.5, 0, 1, viewRect.height()), colourOf(i));
        }
        for (double i = firstY; i <= lastY; ++i) {
            const double y = mapToView.map(QPointF(0, i * spacing)).y();
            painter.fillRect(QRectF(0, y - 0.5, viewRect.width(), 1), colourOf(i));
        }
    } else {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(camera.mapToView(), true);
        for (double i = firstX; i <= lastX; ++i) {
            painter.setPen(QPen(colourOf(i), 0));
            painter.drawLine(QLineF(i * spacing, visible.top(), i * spacing, visible.bottom()));
        }
        for (double i = firstY; i <= lastY; ++i) {
            painter.setPen(QPen(colourOf(i), 0));
            painter.drawLine(QLineF(visible.left(), i * spacing, visible.right(), i * spacing));
        }
    }
    painter.restore();
}

} // namespace platform
