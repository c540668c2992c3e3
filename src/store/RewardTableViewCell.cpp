/*
 * Builds one reward row as child views of a list row. The constructor creates every subview
 * through addImageView or addLabel and gives each its fixed picture, font or colour. fill writes a
 * RewardModel::Row into the views, stateChanged lights the panel, and resizeEvent lays everything
 * out in fixed pixel rectangles, where only the two text widths scale.
 */
#include "store/RewardTableViewCell.h"

#include "platform/http/ImageLoader.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Scale.h"
#include "platform/ui/Theme.h"
#include "platform/ui/ViewTag.h"

#include <QBitmap>
#include <QLabel>
#include <QPainter>

using platform::ImageLibrary;
using platform::ImageView;
using platform::Scale;
using platform::Theme;
using Colour = platform::Theme::Colour;

namespace {

// The head's frame, and the gap between it and the texts beside it: the name and date labels begin inside the
// frame, so their text starts after it.
constexpr QRect headFrame(8, 2, 56, 56);
constexpr int textGap = 6;

} // namespace

// Members are built in the order the header declares them, which matches these initialisers, so
// each add* call parents its view to this row before the body styles it. Later siblings stack
// above earlier ones, so both backgrounds lie at the bottom and the head lies over its frame.
RewardTableViewCell::RewardTableViewCell(QWidget *parent)
    : platform::ListRow(parent), m_backgroundView(addImageView("backgroundView", 0)),
      m_selectedBackgroundView(addImageView("selectedBackgroundView", 0)),
      m_frameImageView(addImageView("frameImageView", 102)),
      m_headImageView(addImageView("headImageView", 100)), m_nameLabel(addLabel("nameLabel", 98)),
      m_dateLabel(addLabel("dateLabel", 96)), m_rewardLabel(addLabel("rewardLabel", 94)),
      m_typeImageView(addImageView("typeImageView", 92))
{
    m_backgroundView->setPixmap(ImageLibrary::named(QStringLiteral("寻宝比赛搜索比赛界面_26.png")));
    m_selectedBackgroundView->setPixmap(ImageLibrary::named(QStringLiteral("首页.html_39.png")));
    m_selectedBackgroundView->hide();
    m_frameImageView->setPixmap(ImageLibrary::named(QStringLiteral("个人中心2_55.png")));
    m_headImageView->setContentMode(ImageView::ContentMode::AspectFill);
    m_typeImageView->setContentMode(ImageView::ContentMode::AspectFit);

    const QString friendColour = Theme::css(Colour::TitleText);
    m_nameLabel->setFont(Scale::font(15));
    m_nameLabel->setStyleSheet(QStringLiteral("color: %1;").arg(friendColour));
    m_dateLabel->setFont(Scale::font(15));
    m_dateLabel->setStyleSheet(QStringLiteral("color: %1;").arg(friendColour));
    m_rewardLabel->setFont(Scale::font(14));
    m_rewardLabel->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::css(Colour::PowerText)));
}

ImageView *RewardTableViewCell::addImageView(const char *outlet, int tag)
{
    auto *view = new ImageView(this);
    view->setObjectName(QLatin1String(outlet));
    // Tag 0 leaves a view untagged, as both backgrounds are; every label takes its tag.
    if (tag != 0)
        platform::setTag(view, tag);
    return view;
}

QLabel *RewardTableViewCell::addLabel(const char *outlet, int tag)
{
    auto *label = new QLabel(this);
    label->setObjectName(QLatin1String(outlet));
    platform::setTag(label, tag);
    return label;
}

void RewardTableViewCell::fill(const RewardModel::Row &row)
{
    platform::ImageLoader::setImage(m_headImageView, row.headImageUrl,
                                    ImageLibrary::named(QStringLiteral("defailHead.png")));
    m_nameLabel->setText(row.nickName);
    m_dateLabel->setText(row.date);
    m_rewardLabel->setText(row.rewardText);
    // Another currency has no icon: the row must not keep the one it showed before.
    m_typeImageView->setPixmap(row.typeImage.isEmpty() ? QPixmap() : ImageLibrary::named(row.typeImage));
}

void RewardTableViewCell::stateChanged()
{
    // Lit while the row is pressed or current; otherwise only the plain background shows.
    m_selectedBackgroundView->setVisible(isPressed() || isCurrent());
}

void RewardTableViewCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_backgroundView->setGeometry(rect());
    m_selectedBackgroundView->setGeometry(rect());
    m_frameImageView->setGeometry(headFrame);

    // The 50×50 head sits inside the 56×56 frame at (8, 2): 2 px in from its left edge and 3 px
    // down from its top.
    const QRect head(10, 5, 50, 50);
    m_headImageView->setGeometry(head);
    // The mask is drawn in the head's own coordinates. color0 pixels are cut away and the color1
    // rounded rectangle of radius 8 stays visible, so the picture's corners are rounded whatever
    // it holds.
    QBitmap mask(head.size());
    mask.fill(Qt::color0);
    QPainter painter(&mask);
    painter.setBrush(Qt::color1);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRect(QPoint(), head.size()), 8, 8);
    painter.end();
    m_headImageView->setMask(mask);

    const int textWidth = qRound(Scale::pt(120));
    m_nameLabel->setGeometry(60, 2, textWidth, 40);
    m_dateLabel->setGeometry(60, 40, textWidth, 16);
    // Both labels begin at x 60, inside the frame, so a left margin moves their text clear of it:
    // headFrame.right() is 63, plus 1 and the gap of 6 makes 70, and 70 minus 60 gives a margin of
    // 10.
    for (QLabel *label : {m_nameLabel, m_dateLabel})
        label->setContentsMargins(headFrame.right() + 1 + textGap - label->x(), 0, 0, 0);
    const int rewardWidth = qRound(Scale::pt(80));
    // The reward text ends at width − 43, where the 35-wide icon begins, and the icon ends 8 px
    // from the right edge.
    m_rewardLabel->setGeometry(width() - 8 - 35 - rewardWidth, 19, rewardWidth, 21);
    m_typeImageView->setGeometry(width() - 43, 12, 35, 35);
}
