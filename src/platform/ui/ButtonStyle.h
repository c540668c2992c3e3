#pragma once

#include <QString>

namespace platform {

// The app's button looks as style sheets, so every screen draws its buttons alike.
class ButtonStyle
{
public:
    ButtonStyle() = delete;

    // A flat coloured button with a white rim and bold text; darker while pressed.
    static QString flat(const QString &background, const QString &pressed, const QString &textColor);
};

} // namespace platform
