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
        // The veil at 0.8 black under a QR code shown large; the light ground of a list of cities over a
        // picture.
        OverlayVeil,
        ListGround,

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
        // The scanner: its dark ground, the green of its frame, line and buttons, and the red of cancel.
        ScanGround,
        ScanGreen,
        ScanCancel,
        // A plain navigation bar: its ground, the rule under it and its buttons' text.
        NavigationGround,
        NavigationRule,
        NavigationAction,
        // The profile's rows: their texts, the light panel they make and the rules between them.
        ProfileText,
        ProfilePanel,
        ProfileRule,
        // A shop row's price button: its rim, its gold from top to bottom and its ground while pressed.
        PriceButtonRim,
        PriceButtonTop,
        PriceButtonBottom,
        PriceButtonPressed,
        // The character screen: the level over the badge and the texts on the light panel.
        LevelText,
        PanelText,
        // A friend's card: the name and level, and the captions of the figures.
        FriendNameText,
        FriendFigureText,
        // A game's route on the map: the line and the rings around its points.
        RouteLine,
        RouteRing,
    };

    static QColor colour(Colour colour);
    // As a style sheet writes it: "#rrggbb", or "rgba(r, g, b, a)" for a translucent colour.
    static QString css(Colour colour);
    // The style sheet that paints the widget of that object name with the menu's ground: sky down to meadow.
    static QString skyGroundStyle(const QString &objectName);
};

} // namespace platform
