/*
 * Builds one level row's child views and styles them. The row paints its own background and the
 * diamond badge rather than using child views for them. Positions come from the 345×88 design
 * frame given to ListRow and are recomputed on every resize. Pressing swaps the background through
 * stateChanged, which only repaints.
 */
#include "games/LevelTableViewCell.h"

#include "platform/ui/ImageButton.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Scale.h"
#include "platform/ui/Theme.h"

#include <QLabel>
#include <QPainter>

using platform::ImageLibrary;
using platform::ImageView;
using platform::Scale;
using platform::Theme;
using Colour = platform::Theme::Colour;

LevelTableViewCell::LevelTableViewCell(QWidget *parent)
    : platform::ListRow(parent, designWidth), m_gameRankingImageView(new ImageView(this)),
      m_gameTypeImageView(new ImageView(this)),
      m_diamondIcon(new ImageView(ImageLibrary::named("diamonds.png"), this)),
      m_rankingLabel(new QLabel(this)), m_diamondsLabel(new QLabel(this)),
      m_createButton(new platform::ImageButton(this)), m_badge(ImageLibrary::named("count_badge.png"))
{
    m_gameRankingImageView->setObjectName("gameRankingImageView");
    m_gameTypeImageView->setObjectName("gameTypeImageView");
    // Aspect-fit keeps the medal, name and diamond pictures undistorted whatever size the design
    // rectangles scale to.
    for (ImageView *view : {m_gameRankingImageView, m_gameTypeImageView, m_diamondIcon})
        view->setContentMode(ImageView::ContentMode::AspectFit);

    m_rankingLabel->setObjectName("rankingLabel");
    m_rankingLabel->setWordWrap(true);
    m_rankingLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_rankingLabel->setFont(Scale::font(12));
    m_rankingLabel->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::css(Colour::RowText)));

    // The figure sits in its badge.
    m_diamondsLabel->setObjectName("diamondsLabel");
    m_diamondsLabel->setAlignment(Qt::AlignCenter);
    m_diamondsLabel->setFont(Scale::font(10, true));
    m_diamondsLabel->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::css(Colour::LightText)));

    m_createButton->setObjectName("createButton");
    m_createButton->setBackgroundImage(QStringLiteral("chuangjianbtn.png"));
}

void LevelTableViewCell::setBackgroundImage(const QString &imageName)
{
    m_background = ImageLibrary::named(imageName);
    update();
}

void LevelTableViewCell::setSelectedBackgroundImage(const QString &imageName)
{
    m_selectedBackground = ImageLibrary::named(imageName);
    update();
}

void LevelTableViewCell::stateChanged()
{
    update();
}

void LevelTableViewCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture keeps the design's 345:88 ratio, so a 690-wide row paints it 176 high; the rest
    // of the row's height is left unpainted as the gap to the next row.
    const QRect picture(0, 0, width(), qRound(width() / designWidth * designHeight));
    painter.drawPixmap(picture, isPressed() ? m_selectedBackground : m_background);
    // The badge is drawn in the row's own paint under the label's frame, so the label, a child
    // painted after it, shows its figure on top of the badge.
    painter.drawPixmap(m_diamondsLabel->geometry(), m_badge);
}

void LevelTableViewCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Every frame is in design units and they sit close together, e.g. the diamonds label at
    // 299-331 across lies just right of the icon at 279-297, so moving one means checking its
    // neighbours.
    m_gameRankingImageView->setGeometry(designRect(10, 8, 70, 70));
    m_rankingLabel->setGeometry(designRect(88, 6, 186, 48));
    m_diamondIcon->setGeometry(designRect(279, 12, 18, 18));
    m_diamondsLabel->setGeometry(designRect(299, 10, 32, 22));
    m_gameTypeImageView->setGeometry(designRect(88, 60, 130, 22));
    m_createButton->setGeometry(designRect(245, 57, 90, 28));
}
