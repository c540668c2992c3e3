/*
 * Static helpers that build the chrome shared by the games screens. The ground is painted through
 * a style sheet keyed on the screen's object name. The back pill and the title are created as
 * children of the screen, and the caller places them. A keyframe rotation turns a refresh picture.
 */
#include "games/GameViewLook.h"

#include "platform/ui/Animations.h"
#include "platform/ui/ImageButton.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Scale.h"
#include "platform/ui/Theme.h"

#include <QLabel>
#include <numbers>

using platform::Scale;
using platform::Theme;
using Colour = platform::Theme::Colour;

void GameViewLook::paintGround(QWidget *screen, const QString &objectName, Ground ground)
{
    // The style sheets below select the screen by this name, so the name must be set first;
    // WA_StyledBackground lets a plain QWidget paint a style-sheet background.
    screen->setObjectName(objectName);
    screen->setAttribute(Qt::WA_StyledBackground);
    if (ground == Ground::Night) {
        screen->setStyleSheet(
            QStringLiteral("#%1 { background: %2; }").arg(objectName, Theme::css(Colour::ResultGround)));
        return;
    }
    // Any ground other than Night takes the theme's sky style for this name.
    screen->setStyleSheet(Theme::skyGroundStyle(objectName));
}

platform::ImageButton *GameViewLook::addBackButton(QWidget *screen, double fontSize,
                                                   const QString &objectName)
{
    auto *button = new platform::ImageButton(screen);
    button->setObjectName(objectName);
    button->setBackgroundImage(QStringLiteral("title_btn.png"));
    button->setText(QStringLiteral("返回"));
    // The true argument makes the font bold; the size is in design points that Scale converts.
    button->setFont(Scale::font(fontSize, true));
    return button;
}

QLabel *GameViewLook::addTitle(QWidget *screen, const QString &title)
{
    auto *label = new QLabel(title, screen);
    label->setObjectName(QStringLiteral("titleLabel"));
    label->setAlignment(Qt::AlignCenter);
    label->setFont(Scale::font(22, true));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::css(Colour::LightText)));
    return label;
}

void GameViewLook::turnRefresh(platform::ImageView *view)
{
    constexpr double pi = std::numbers::pi;
    constexpr int turnMs = 1000;
    // Removing the view's animations before adding the new one leaves only a single rotation on
    // it.
    platform::Animations::removeAll(view);
    // The keyframes sit at quarters of 1000 ms and each adds π: the angle reaches 3π at 750 ms,
    // and the last quarter interpolates from 3π back down to 0.
    platform::Animations::keyframes(view, "rotation",
                                    {{0, 0.0}, {0.25, pi}, {0.5, 2 * pi}, {0.75, 3 * pi}, {1, 0.0}}, turnMs);
}
