/*
 * Adds a search row above the inherited list: a line edit and an orange button. Both are sized in
 * row design points scaled by the page width over 345, and tableFrame moves the list down by the
 * row's height plus a gap.
 */
#include "games/HuntGameCollectionViewCell2.h"

#include "games/GameTableViewCell.h"
#include "platform/ui/ButtonStyle.h"
#include "platform/ui/Scale.h"
#include "platform/ui/Theme.h"

#include <QLineEdit>
#include <QPushButton>

using platform::Scale;
using platform::Theme;
using Colour = platform::Theme::Colour;

namespace {

// In the rows' design points, so the search row scales with the page.
constexpr double rowHeight = 44;
// The space between the field and the button, and also between the search row and the list.
constexpr double gap = 6;
// The button's width; the field takes whatever is left of the row.
constexpr double buttonWidth = 72;

} // namespace

HuntGameCollectionViewCell2::HuntGameCollectionViewCell2(QWidget *parent)
    : HuntGameCollectionViewCell(parent), m_searchBar(new QLineEdit(this)),
      m_searchButton(new QPushButton(this))
{
    m_searchBar->setObjectName("searchBar");
    m_searchBar->setFont(Scale::font(15));
    m_searchBar->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3;"
                                              " border-radius: 8px; padding: 0 8px; }")
                                   .arg(Theme::css(Colour::DialogGround), Theme::css(Colour::DialogText),
                                        Theme::css(Colour::FieldBorder)));
    m_searchButton->setObjectName("searchButton");
    m_searchButton->setText(QStringLiteral("搜索"));
    m_searchButton->setFont(Scale::font(15, true));
    m_searchButton->setCursor(Qt::PointingHandCursor);
    m_searchButton->setStyleSheet(platform::ButtonStyle::flat(platform::ButtonStyle::Flat::Orange));
}

int HuntGameCollectionViewCell2::searchRowHeight() const
{
    // At a page width of 345 the row is 44 px; at 290 it is qRound(44 × 290 / 345) = qRound(36.98)
    // = 37.
    return qRound(rowHeight * width() / GameTableViewCell::designWidth);
}

QRect HuntGameCollectionViewCell2::tableFrame() const
{
    // At width 345, top = 44 + 6 = 50, so the list gets the height minus 50.
    const int top = searchRowHeight() + qRound(gap * width() / GameTableViewCell::designWidth);
    return {0, top, width(), height() - top};
}

void HuntGameCollectionViewCell2::resizeEvent(QResizeEvent *event)
{
    // The base handler places the list at tableFrame first; the search widgets then fill the strip
    // above it.
    HuntGameCollectionViewCell::resizeEvent(event);
    const double unit = width() / GameTableViewCell::designWidth;
    // At width 345 the button starts at 273 and is 72 wide, and the field runs from 0 to 267,
    // leaving the 6 px gap.
    const int buttonLeft = width() - qRound(buttonWidth * unit);
    // A 4-point inset at the top and bottom makes both widgets 36 px tall from y = 4 at width 345.
    const int inset = qRound(4 * unit);
    m_searchBar->setGeometry(0, inset, buttonLeft - qRound(gap * unit), searchRowHeight() - 2 * inset);
    m_searchButton->setGeometry(buttonLeft, inset, width() - buttonLeft, searchRowHeight() - 2 * inset);
}
