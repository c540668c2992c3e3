#pragma once

#include <QColor>
#include <QPixmap>

namespace platform {

// How the map draws the user's own position. With no image it draws a blue dot (with a pointer when a
// heading is known and `rotatesByHeading`); an image is centred on the position and, when
// `rotatesByHeading`, turned so its top points along the heading.
struct MapPositionStyle
{
    QPixmap image;
    bool showsAccuracyCircle = true;
    bool rotatesByHeading = false;
    QColor accuracyFillColor = QColor(0, 122, 255, 40);
    QColor accuracyStrokeColor = QColor(0, 122, 255, 120);
};

} // namespace platform
