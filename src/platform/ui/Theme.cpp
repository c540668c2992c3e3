/*
 * Holds the app's palette as one switch from each Colour to a QColor, and renders colours as Qt
 * style sheet text: an opaque colour as its hex name, a translucent one as rgba with its alpha as
 * an integer. skyGroundStyle builds the menu's ground from three palette colours, keyed to one
 * object name. Some names fall through to a shared value.
 */
#include "platform/ui/Theme.h"

namespace platform {

QColor Theme::colour(Colour colour)
{
    // A switch over the enum class with no default lets the compiler warn about a Colour that gets
    // no case.
    switch (colour) {
    case Colour::MenuSkyTop:
        return QColor(0x5b, 0xb8, 0xf0);
    case Colour::MenuSkyMiddle:
        return QColor(0xbf, 0xe6, 0xfb);
    case Colour::MenuMeadow:
        return QColor(0x8f, 0xd1, 0x7a);
    case Colour::WalletStrip:
        // Alpha runs from 0 to 255, so 110 leaves the strip about 43% opaque.
        return QColor(0, 0, 0, 110);
    case Colour::WalletPill:
        return QColor(40, 20, 0, 150);
    case Colour::LoadingShade:
        return QColor(0, 0, 0, 140);
    case Colour::PanelGround:
        return QColor(255, 255, 255, 215);
    // NameGround and ListGround share this return; a different value for one of them needs a case
    // of its own.
    case Colour::NameGround:
    case Colour::ListGround:
        return QColor(255, 255, 255, 200);
    case Colour::HudGround:
        return QColor(0, 0, 0, 200);
    case Colour::MapFigureGround:
        return QColor(0x1d, 0x2b, 0x3a, 230);
    case Colour::OverlayVeil:
        return QColor(0, 0, 0, 204);
    // ResultGround is also the night ground ScreenChrome paints, so it and FigureText share one
    // value.
    case Colour::ResultGround:
    case Colour::FigureText:
        return QColor(0x1c, 0x2b, 0x45);
    // LightText and ButtonRim share plain opaque white.
    case Colour::LightText:
    case Colour::ButtonRim:
        return QColor(0xff, 0xff, 0xff);
    case Colour::TitleText:
        return QColor(0x1d, 0x4f, 0x91);
    case Colour::RowText:
        return QColor(0x4a, 0x2a, 0x08);
    case Colour::NameText:
        return QColor(0x3b, 0x1d, 0x00);
    case Colour::CaptionText:
        return QColor(0x5a, 0x2a, 0x00);
    case Colour::FilterCaption:
        // fromRgbF takes components from 0 to 1; css() reads them back as 0–255 integers.
        return QColor::fromRgbF(0.904f, 0.964f, 0.2f);
    case Colour::PowerText:
        return QColor(0xc0, 0x39, 0x2b);
    case Colour::GainText:
        return QColor(0x1f, 0x9d, 0x3a);
    case Colour::AmountText:
        return QColor(0x7a, 0x3c, 0x12);
    case Colour::FigureCaptionText:
        return QColor(0x8a, 0x97, 0xab);
    case Colour::MapText:
        return QColor(0x1d, 0x2b, 0x3a);
    case Colour::Badge:
        return QColor(0xf2, 0xa9, 0x3b);
    case Colour::GoldButton:
        return QColor(0xff, 0xb3, 0x00);
    case Colour::GoldButtonPressed:
        return QColor(0xe0, 0x8e, 0x00);
    case Colour::BlueButton:
        return QColor(0x2f, 0x80, 0xed);
    case Colour::BlueButtonPressed:
        return QColor(0x1b, 0x5f, 0xc0);
    case Colour::PurpleButton:
        return QColor(0x8e, 0x5b, 0xd9);
    case Colour::PurpleButtonPressed:
        return QColor(0x6c, 0x3f, 0xb5);
    case Colour::OrangeButton:
        return QColor(0xff, 0x7a, 0x1a);
    case Colour::OrangeButtonPressed:
        return QColor(0xe2, 0x61, 0x1a);
    case Colour::DialogGround:
        return QColor(0xf7, 0xf7, 0xf7);
    case Colour::DialogSeparator:
        return QColor(0xd0, 0xd0, 0xd4);
    case Colour::DialogAction:
        return QColor(0x0a, 0x7a, 0xff);
    case Colour::DialogPressed:
        return QColor(0xe2, 0xe2, 0xe6);
    case Colour::DialogText:
        return QColor(0x11, 0x11, 0x11);
    case Colour::FieldBorder:
        return QColor(0xc8, 0xc7, 0xcc);
    case Colour::PlainPressed:
        return QColor(0xe5, 0xe5, 0xea);
    case Colour::RefreshText:
        return QColor(0x66, 0x66, 0x66);
    case Colour::RefreshSpinner:
        return QColor(0x88, 0x88, 0x88);
    case Colour::MeterOutline:
        return QColor(0x6b, 0x35, 0x00);
    case Colour::MeterCaption:
        return QColor(0x5a, 0x2a, 0x00);
    case Colour::CountdownOrange:
        return QColor(240, 140, 40);
    case Colour::CountdownGreen:
        return QColor(0, 201, 88);
    case Colour::CountdownBlue:
        return QColor(30, 110, 255);
    case Colour::CountdownRed:
        return QColor(230, 40, 40);
    case Colour::CountdownHalo:
        return QColor(0x1d, 0x2b, 0x3a, 220);
    case Colour::NextPointNumber:
        return QColor(0xff, 0xd8, 0x3a);
    case Colour::CodeButton:
        return QColor::fromRgbF(0.136f, 0.632f, 0.504f);
    case Colour::NextButton:
        return QColor::fromRgbF(0.064f, 0.124f, 0.152f);
    case Colour::FieldLine:
        return QColor(0xaa, 0xaa, 0xaa);
    case Colour::CodeLine:
        return QColor(0x23, 0xa1, 0x80);
    case Colour::ScanGround:
        return QColor(0x20, 0x20, 0x20);
    case Colour::ScanGreen:
        return QColor(0x3b, 0xd1, 0x6f);
    case Colour::ScanCancel:
        return QColor(0xe0, 0x40, 0x3a);
    case Colour::NavigationGround:
        return QColor(0xf7, 0xf7, 0xf7);
    case Colour::NavigationRule:
        return QColor(0xd0, 0xd0, 0xd0);
    case Colour::NavigationAction:
        return QColor(0xf0, 0x8a, 0x00);
    case Colour::ProfileText:
        return QColor(0x4a, 0x35, 0x20);
    case Colour::ProfilePanel:
        return QColor(255, 250, 240, 225);
    case Colour::ProfileRule:
        return QColor(0xd8, 0xc8, 0xa8);
    case Colour::PriceButtonRim:
        return QColor(0xc0, 0x78, 0x00);
    case Colour::PriceButtonTop:
        return QColor(0xff, 0xd8, 0x4a);
    case Colour::PriceButtonBottom:
        return QColor(0xf0, 0xa0, 0x00);
    case Colour::PriceButtonPressed:
        return QColor(0xd0, 0x8a, 0x00);
    case Colour::LevelText:
        return QColor(0xff, 0xd2, 0x1f);
    case Colour::PanelText:
        return QColor(0x33, 0x33, 0x33);
    case Colour::FriendNameText:
        return QColor(10, 56, 114);
    case Colour::FriendFigureText:
        return QColor(19, 35, 105);
    case Colour::RouteLine:
        return QColor(0, 0, 255);
    case Colour::RouteRing:
        return QColor(255, 0, 0);
    }
    // Reached only for a value outside the enum, and gives an invalid QColor.
    return {};
}

QString Theme::css(Colour colour)
{
    const QColor value = Theme::colour(colour);
    // Opaque colours take the short form: MenuSkyTop gives "#5bb8f0".
    if (value.alpha() == 255)
        return value.name();
    // Translucent colours keep their alpha as an integer: WalletStrip, QColor(0, 0, 0, 110), gives
    // "rgba(0, 0, 0, 110)".
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(value.red())
        .arg(value.green())
        .arg(value.blue())
        .arg(value.alpha());
}

QString Theme::skyGroundStyle(const QString &objectName)
{
    // A vertical gradient over the widget's height (x stays 0, y runs from 0 to 1): sky top at the
    // top, the lighter sky 55% of the way down, the meadow at the bottom. The #name selector
    // limits it to the widget with that object name, so its children do not take the gradient.
    return QStringLiteral("#%1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                          "stop:0 %2, stop:0.55 %3, stop:1 %4); }")
        .arg(objectName, css(Colour::MenuSkyTop), css(Colour::MenuSkyMiddle), css(Colour::MenuMeadow));
}

} // namespace platform
