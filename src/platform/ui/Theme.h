#pragma once

#include <QColor>
#include <QString>

namespace platform {

// The app's colours by name, in one place: style sheets and painters take a colour from here, never spell
// one. A translucent colour lets what lies under it show through. Button looks built from these colours are
// ButtonStyle's.
class Theme
{
public:
    Theme() = delete;

    enum class Colour
    {
        // The main menu's background, top to bottom.
        MenuSkyTop,
        MenuSkyMiddle,
        MenuMeadow,
        // Translucent grounds: the dark strip of the wallet across a screen's top, the brown pill of each
        // wallet amount over a picture, the dimming behind a loading spinner, the light panel of rules over a
        // picture, the light backing of a name over a map, the dark box of the progress overlay and its
        // messages, the dark pill behind a distance's digits on the map.
        WalletStrip,
        WalletPill,
        LoadingShade,
        PanelGround,
        NameGround,
        HudGround,
        MapFigureGround,
        // The result screen's night-blue background.
        ResultGround,

        // Texts: white on dark or coloured grounds; the menu's section titles; ranking rows; a friend's name
        // on a wooden row; captions on cream or wooden panels; a friend's power; what a friend adds; amounts
        // on the result's light panels; figures on its white card and the captions under them; texts over
        // the map.
        LightText,
        TitleText,
        RowText,
        NameText,
        CaptionText,
        PowerText,
        GainText,
        AmountText,
        FigureText,
        FigureCaptionText,
        MapText,

        // Amber: the rim of the school-run panel, the level badge.
        Badge,
        // The white rim of flat buttons.
        ButtonRim,
        // Flat buttons and their shades while pressed.
        GoldButton,
        GoldButtonPressed,
        BlueButton,
        BlueButtonPressed,
        PurpleButton,
        PurpleButtonPressed,
        OrangeButton,
        OrangeButtonPressed,

        // Dialogs: their ground, the lines between buttons, the buttons' text and pressed ground, the
        // texts; an input field's border and a plain button's pressed ground.
        DialogGround,
        DialogSeparator,
        DialogAction,
        DialogPressed,
        DialogText,
        FieldBorder,
        PlainPressed,
        // Pull-to-refresh: the header's text and spinner.
        RefreshText,
        RefreshSpinner,
        // A distance badge: the brown outline of its figure and its caption.
        MeterOutline,
        MeterCaption,
        // The captions of a filter panel, lime on its dark box.
        FilterCaption,
        // The run screen's countdown and revive words, by turns, and the dark halo that keeps them readable
        // over any map; the number of the next point.
        CountdownOrange,
        CountdownGreen,
        CountdownBlue,
        CountdownRed,
        CountdownHalo,
        NextPointNumber,
        // The mobile check: the code button's green, the dark ground of "next", the line under the number
        // and the green line under the code.
        CodeButton,
        NextButton,
        FieldLine,
        CodeLine,
    };

    static QColor colour(Colour colour);
    // As a style sheet writes it: "#rrggbb", or "rgba(r, g, b, a)" for a translucent colour.
    static QString css(Colour colour);
    // The style sheet that paints the widget of that object name with the menu's ground: sky down to meadow.
    static QString skyGroundStyle(const QString &objectName);
};

} // namespace platform
