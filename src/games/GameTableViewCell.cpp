/*
 * Draws one row of a games list. The constructor sets up five labels once, and each resize places
 * them in the row's design points. The row's picture fills the background and swaps for the
 * selected one while the row is pressed, and the badge picture is drawn in the joined-count
 * label's rectangle. A change of the list's state only triggers a repaint.
 */
#include "games/GameTableViewCell.h"

#include "platform/ui/ImageLibrary.h"
#include "platform/ui/Scale.h"
#include "platform/ui/Theme.h"

#include <QLabel>
#include <QPainter>

using platform::ImageLibrary;
using platform::Scale;
using platform::Theme;
using Colour = platform::Theme::Colour;

GameTableViewCell::GameTableViewCell(QWidget *parent)
    : platform::ListRow(parent, designWidth), m_gameNameLabel(new QLabel(this)),
      m_gameDateLabel(new QLabel(this)), m_personsLabel(new QLabel(this)), m_didCountLabel(new QLabel(this)),
      m_addressLabel(new QLabel(this)), m_background(ImageLibrary::named("寻宝比赛搜索比赛界面_26.png")),
      m_badge(ImageLibrary::named("count_badge.png"))
{
    // Each label's object name and font size in design points; the font call below makes only the
    // game name bold, by comparing label pointers.
    const struct
    {
        QLabel *label;
        const char *name;
        double fontSize;
    } labels[] = {{m_gameNameLabel, "gameNameLabel", 17},
                  {m_gameDateLabel, "gameDateLabel", 13},
                  {m_personsLabel, "personsLabel", 13},
                  {m_didCountLabel, "didCountLabel", 12},
                  {m_addressLabel, "addressLabel", 13}};
    for (const auto &each : labels) {
        each.label->setObjectName(each.name);
        each.label->setFont(Scale::font(each.fontSize, each.label == m_gameNameLabel));
        each.label->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::css(Colour::RowText)));
    }
    // These two calls override the shared colour the loop set, so they must come after it.
    m_didCountLabel->setAlignment(Qt::AlignCenter);
    m_didCountLabel->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::css(Colour::LightText)));
    m_personsLabel->setAlignment(Qt::AlignVCenter | Qt::AlignRight);
}

void GameTableViewCell::setSelectedBackgroundImage(const QString &imageName)
{
    // The name is kept for selectedBackgroundImage, and the picture is loaded here once rather
    // than on every paint.
    m_selectedBackgroundName = imageName;
    m_selectedBackground = ImageLibrary::named(imageName);
    update();
}

void GameTableViewCell::stateChanged()
{
    // Pressing or releasing only changes which background paintEvent picks, so a repaint is all
    // that is needed.
    update();
}

void GameTableViewCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The pressed state is read on each paint, and the chosen picture is stretched over the whole
    // row.
    painter.drawPixmap(rect(), isPressed() ? m_selectedBackground : m_background);
    // The label is a child widget, so it paints after this one; the count text therefore lands on
    // top of the badge, which follows the label's geometry.
    painter.drawPixmap(m_didCountLabel->geometry(), m_badge);
}

void GameTableViewCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_gameNameLabel->setGeometry(designRect(14, 8, 270, 26));
    // The players joined, in their badge at the row's right.
    m_didCountLabel->setGeometry(designRect(299, 10, 32, 22));
    // The date and the allowed count share one line: 14 + 190 = 204, where the right-aligned
    // persons label starts; that label ends at 331, the same edge as the badge (299 + 32).
    m_gameDateLabel->setGeometry(designRect(14, 36, 190, 20));
    m_personsLabel->setGeometry(designRect(204, 36, 127, 20));
    // The address runs the full text width, from 14 to 331.
    m_addressLabel->setGeometry(designRect(14, 58, 317, 20));
}
