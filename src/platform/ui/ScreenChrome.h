#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace platform {

class ImageButton;

// What every area's screens share around their content, so that they build it alike: the ground (the menu's
// sky or the results' night blue), the "返回" pill at the top left, and the white title.
class ScreenChrome
{
public:
    ScreenChrome() = delete;

    enum class Ground
    {
        Sky,
        Night,
    };

    // Paints the screen's ground; the screen is named `objectName`, which its style sheet selects.
    static void paintGround(QWidget *screen, const QString &objectName, Ground ground);
    // The "返回" pill, named "backBtn" unless told otherwise, its title at `fontSize` design points.
    static ImageButton *addBackButton(QWidget *screen, double fontSize = 24,
                                      const QString &objectName = QStringLiteral("backBtn"));
    // The title, centred in white.
    static QLabel *addTitle(QWidget *screen, const QString &title);
};

} // namespace platform
