/*
 * Builds Qt style sheets for push buttons from Theme colours. coloursOf maps a flat look to its
 * ground and pressed colours, and flat() fills them into one template, along with the light text
 * colour and the rim colour.
 */
#include "platform/ui/ButtonStyle.h"

#include "platform/ui/Theme.h"

namespace platform {

namespace {

struct FlatColours
{
    Theme::Colour ground;
    Theme::Colour pressed;
};

FlatColours coloursOf(ButtonStyle::Flat look)
{
    switch (look) {
    case ButtonStyle::Flat::Gold:
        return {Theme::Colour::GoldButton, Theme::Colour::GoldButtonPressed};
    case ButtonStyle::Flat::Blue:
        return {Theme::Colour::BlueButton, Theme::Colour::BlueButtonPressed};
    case ButtonStyle::Flat::Purple:
        return {Theme::Colour::PurpleButton, Theme::Colour::PurpleButtonPressed};
    case ButtonStyle::Flat::Orange:
        break;
    }
    // Orange, and any value outside the enum, ends here, so every path returns a pair.
    return {Theme::Colour::OrangeButton, Theme::Colour::OrangeButtonPressed};
}

} // namespace

QString ButtonStyle::flat(Flat look)
{
    const FlatColours colours = coloursOf(look);
    // arg() fills the lowest-numbered placeholders in order, so the arguments follow %1 to %4 even
    // though %3 and %4 appear earlier in the text.
    return QStringLiteral("QPushButton { background: %1; color: %3; border: 2px solid %4; border-radius: "
                          "8px; font-weight: bold; } QPushButton:pressed { background: %2; }")
        .arg(Theme::css(colours.ground), Theme::css(colours.pressed), Theme::css(Theme::Colour::LightText),
             Theme::css(Theme::Colour::ButtonRim));
}

} // namespace platform
