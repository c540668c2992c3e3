/*
 * Builds the frame screens share on the widget it is given: a ground set as a style sheet keyed to
 * the screen's object name, plus a back pill and a title label made as the screen's children. Each
 * call only creates and styles; size and position are left to the caller.
 */
#include "platform/ui/ScreenChrome.h"

#include "platform/ui/ImageButton.h"
#include "platform/ui/Scale.h"
#include "platform/ui/Theme.h"

#include <QLabel>

namespace platform {

void ScreenChrome::paintGround(QWidget *screen, const QString &objectName, Ground ground)
{
    screen->setObjectName(objectName);
    // Without this attribute a plain QWidget subclass ignores the background its style sheet gives
    // it, so the ground would not be painted.
    screen->setAttribute(Qt::WA_StyledBackground);
    if (ground == Ground::Night) {
        screen->setStyleSheet(QStringLiteral("#%1 { background: %2; }")
                                  .arg(objectName, Theme::css(Theme::Colour::ResultGround)));
        return;
    }
    screen->setStyleSheet(Theme::skyGroundStyle(objectName));
}

ImageButton *ScreenChrome::addBackButton(QWidget *screen, double fontSize, const QString &objectName)
{
    auto *button = new ImageButton(screen);
    button->setObjectName(objectName);
    button->setBackgroundImage(QStringLiteral("title_btn.png"));
    button->setText(QStringLiteral("返回"));
    button->setFont(Scale::font(fontSize, true));
    return button;
}

QLabel *ScreenChrome::addTitle(QWidget *screen, const QString &title)
{
    auto *label = new QLabel(title, screen);
    label->setObjectName(QStringLiteral("titleLabel"));
    label->setAlignment(Qt::AlignCenter);
    label->setFont(Scale::font(22, true));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::css(Theme::Colour::LightText)));
    return label;
}

} // namespace platform
