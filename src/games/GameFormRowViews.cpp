/*
 * Builds the parts every game form row shares (a star image, a title label, a styled line edit and
 * push button) and places them by scaling coordinates from the 345-wide design row to the row's
 * real width. The make functions create children of the row they are given. The style functions
 * only set the font, cursor and style sheet. Every placement goes through designFrame, so all
 * pieces scale by the same factor and keep their proportions at any row width.
 */
#include "games/GameFormRowViews.h"

#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Scale.h"
#include "platform/ui/Theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using platform::Scale;
using platform::Theme;
using Colour = platform::Theme::Colour;

namespace {

QRect designFrame(int rowWidth, double x, double y, double w, double h)
{
    // `rowWidth` is an int but `designWidth` is a double, so the division is in floating point.
    // Heights scale by this same width factor, not by `designHeight`. For example, a 690-wide row
    // gives unit 2, so the star's design frame (4, 16, 12, 12) becomes (8, 32, 24, 24).
    const double unit = rowWidth / GameFormRowViews::designWidth;
    return {qRound(x * unit), qRound(y * unit), qRound(w * unit), qRound(h * unit)};
}

} // namespace

platform::ImageView *GameFormRowViews::makeStar(QWidget *row)
{
    auto *star = new platform::ImageView(platform::ImageLibrary::named("xing.png"), row);
    star->setObjectName("xingImageView");
    star->setContentMode(platform::ImageView::ContentMode::AspectFit);
    return star;
}

QLabel *GameFormRowViews::makeTitle(QWidget *row)
{
    auto *title = new QLabel(row);
    title->setObjectName("itemLabel");
    title->setFont(Scale::font(16, true));
    title->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::css(Colour::LightText)));
    return title;
}

void GameFormRowViews::styleField(QLineEdit *field)
{
    field->setFont(Scale::font(15));
    field->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3;"
                                        " border-radius: 6px; padding: 0 6px; }")
                             .arg(Theme::css(Colour::PanelGround), Theme::css(Colour::RowText),
                                  Theme::css(Colour::ButtonRim)));
}

void GameFormRowViews::styleButton(QPushButton *button, bool centred)
{
    button->setFont(Scale::font(15));
    button->setCursor(Qt::PointingHandCursor);
    // `arg` fills placeholders in order of their number, not their place in the string, so
    // OrangeButton fills %4 and the alignment fills %5. A checked button swaps to the orange
    // ground, with its text in the rim colour.
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3;"
                                         " border-radius: 6px; padding: 0 6px; text-align: %5; }"
                                         " QPushButton:checked { background: %4; color: %3; }")
                              .arg(Theme::css(Colour::PanelGround), Theme::css(Colour::RowText),
                                   Theme::css(Colour::ButtonRim), Theme::css(Colour::OrangeButton),
                                   centred ? QStringLiteral("center") : QStringLiteral("left")));
}

void GameFormRowViews::placeLeading(platform::ImageView *star, QLabel *title, int rowWidth)
{
    // The star spans design x 4 to 16 and the title spans 20 to 86, so a value frame should start
    // at or after 86.
    star->setGeometry(designFrame(rowWidth, 4, 16, 12, 12));
    title->setGeometry(designFrame(rowWidth, 20, 7, 66, 30));
}

QRect GameFormRowViews::valueFrame(int rowWidth, double left, double right)
{
    // The value shares the title's band, design y 7 and height 30. For example, left 90 and right
    // 335 in a 345-wide row give (90, 7, 245, 30).
    return designFrame(rowWidth, left, 7, right - left, 30);
}
