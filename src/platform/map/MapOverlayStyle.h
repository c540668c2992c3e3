#pragma once

#include <QColor>
#include <QPixmap>

namespace platform {

// How the owner wants an overlay drawn. A stroke texture, when set, is repeated along a line instead of the
// plain stroke: scaled to the line's width and turned with each leg, so arrows in it point along the route.
struct MapOverlayStyle
{
    QColor strokeColor = QColor(0, 122, 255);
    QColor fillColor = Qt::transparent;
    double lineWidth = 3;
    QPixmap strokeTexture;
};

} // namespace platform
