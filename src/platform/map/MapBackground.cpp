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
    painter.fillRect(viewRect, satellite ? QColor(52, 66, 58) : QColor(242, 239, 233));

    // Spacing in map points: a power of two, so lines stay put on the ground while zooming.
    const double pixels = camera.pixelsPerMapPoint();
    const double spacing = std::exp2(std::ceil(std::log2(kGridSpacingPixels / pixels)));
    const QRectF visible = camera.visibleMapRect();

    QPen minor(satellite ? QColor(255, 255, 255, 28) : QColor(214, 209, 199), 1);
    QPen major(satellite ? QColor(255, 255, 255, 52) : QColor(196, 190, 178), 1);
    minor.setCosmetic(true);
    major.setCosmetic(true);

    // Unturned, the lines are placed in view pixels here: the painter's own transform of map points makes
    // each line cost as much as the whole fill.
    const bool turned = camera.rotation != 0;
    const QTransform mapToView = camera.mapToView();
    const auto line = [&](QPointF from, QPointF to) {
        return turned ? QLineF(from, to) : QLineF(mapToView.map(from), mapToView.map(to));
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, turned);
    if (turned)
        painter.setTransform(mapToView, true);
    const double firstX = std::floor(visible.left() / spacing);
    const double lastX = std::ceil(visible.right() / spacing);
    for (double i = firstX; i <= lastX; ++i) {
        painter.setPen(std::fmod(i, 4) == 0 ? major : minor);
        painter.drawLine(line(QPointF(i * spacing, visible.top()), QPointF(i * spacing, visible.bottom())));
    }
    const double firstY = std::floor(visible.top() / spacing);
    const double lastY = std::ceil(visible.bottom() / spacing);
    for (double i = firstY; i <= lastY; ++i) {
        painter.setPen(std::fmod(i, 4) == 0 ? major : minor);
        painter.drawLine(line(QPointF(visible.left(), i * spacing), QPointF(visible.right(), i * spacing)));
    }
    painter.restore();
}

} // namespace platform
