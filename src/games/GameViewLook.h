#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace platform {
class ImageButton;
class ImageView;
} // namespace platform

// What the games' screens share in their looks, so that they build it alike: the ground (the menu's sky or
// the results' night blue), the "返回" pill at the top left, the white title, and the refresh button's turn.
class GameViewLook
{
public:
    GameViewLook() = delete;

    enum class Ground
    {
        Sky,
        Night,
    };

    // Paints the screen's ground; the screen is named `objectName`, which its style sheet selects.
    static void paintGround(QWidget *screen, const QString &objectName, Ground ground);
    // The "返回" pill, named "backBtn" unless told otherwise, its title at `fontSize` design points.
    static platform::ImageButton *addBackButton(QWidget *screen, double fontSize = 24,
                                                const QString &objectName = QStringLiteral("backBtn"));
    // The title, centred in white.
    static QLabel *addTitle(QWidget *screen, const QString &title);
    // One turn of a refresh button's picture through 0, π, 2π, 3π and back to 0 in a second, the angles (not
    // the poses) interpolated; a tap during a turn starts it again.
    static void turnRefresh(platform::ImageView *view);
};
