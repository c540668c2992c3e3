#pragma once

#include <QString>

namespace platform {

// The app's button looks as style sheets, their colours from the Theme, so every screen draws its buttons
// alike.
class ButtonStyle
{
public:
    ButtonStyle() = delete;

    // The colours of flat buttons.
    enum class Flat
    {
        Gold,
        Blue,
        Purple,
        Orange,
    };

    // A flat coloured button with a white rim and bold white text; darker while pressed.
    static QString flat(Flat look);
};

} // namespace platform
