#include "friends/AssembleTableViewCell.h"

#include "platform/ui/ImageLibrary.h"
#include "platform/ui/Scale.h"
#include "platform/ui/Theme.h"
#include "platform/ui/ViewTag.h"

#include <QLabel>
#include <QPainter>

using platform::ImageLibrary;
using platform::Theme;

namespace {

// The row's picture is a card drawn on a 345 by 88 canvas: its rim's inside and the rule across it.
constexpr double pictureWidth = 345;
constexpr double pictureHeight = 88;
constexpr double cardLeft = 3;
constexpr double cardTop = 3;
constexpr double cardRight = 342;
constexpr double cardBottom = 82;
constexpr double ruleY = 56;
// The picture's inset from the row's sides.
constexpr double pictureInset = 15;
// Text keeps this far from the card's rim at its sides; the time and the distance take these widths at the
// right of their lines.
constexpr double textMargin = 10;
constexpr double timeWidth = 140;
constexpr double meterWidth = 50;

} // namespace

AssembleTableViewCell::AssembleTableViewCell(QWidget *parent)
    : platform::ListRow(parent), m_assembleNameLabel(addLabel("assembleNameLabel", 17)),
      m_timeLabel(addLabel("timeLabel", 15)), m_addressLabel(addLabel("addressLabel", 15)),
      m_meterLbael(addLabel("meterLbael", 14)), m_seeMoreLabel(addLabel("seeMoreLabel", 16)),
      m_background(ImageLibrary::named(QStringLiteral("寻宝比赛搜索比赛界面_26.png"))),
      m_pressedBackground(ImageLibrary::named(QStringLiteral("bar12_press.png")))
{
    m_assembleNameLabel->setFont(platform::Scale::font(17, true));
    m_timeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_meterLbael->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_seeMoreLabel->setAlignment(Qt::AlignCenter);
    platform::setTag(m_seeMoreLabel, seeMoreLabelTag);
    setSeeMore(false);
}

QLabel *AssembleTableViewCell::addLabel(const char *outlet, double fontSize)
{
    auto *label = new QLabel(this);
    label->setObjectName(QLatin1String(outlet));
    label->setFont(platform::Scale::font(fontSize));
    label->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(Theme::css(Theme::Colour::RowText)));
    return label;
}

void AssembleTableViewCell::setSeeMore(bool seeMore)
{
    for (QLabel *label : {m_assembleNameLabel, m_timeLabel, m_addressLabel, m_meterLbael})
        label->setVisible(!seeMore);
    m_seeMoreLabel->setVisible(seeMore);
}

QRect AssembleTableViewCell::cardRect() const
{
    const QRectF picture = pictureRect();
    const double x = picture.width() / pictureWidth;
    const double y = picture.height() / pictureHeight;
    return QRectF(picture.left() + cardLeft * x, picture.top() + cardTop * y, (cardRight - cardLeft) * x,
                  (cardBottom - cardTop) * y)
        .toAlignedRect();
}

QRectF AssembleTableViewCell::pictureRect() const
{
    const double inset = pictureInset * designScale();
    return QRectF(rect()).adjusted(inset, 0, -inset, 0);
}

void AssembleTableViewCell::stateChanged()
{
    update();
}

void AssembleTableViewCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(pictureRect().toRect(), isPressed() ? m_pressedBackground : m_background);
}

void AssembleTableViewCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Two lines, each in its band of the card: the title with the time at its right above the rule, the
    // address with the distance at its right under it.
    const QRect card = cardRect();
    const int margin = qRound(textMargin * designScale());
    const int rule = qRound(pictureRect().top() + ruleY * pictureRect().height() / pictureHeight);
    const QRect upper = QRect(card.topLeft(), QPoint(card.right(), rule - 1)).adjusted(margin, 0, -margin, 0);
    const QRect lower =
        QRect(QPoint(card.left(), rule + 1), card.bottomRight()).adjusted(margin, 0, -margin, 0);
    const int time = qRound(timeWidth * designScale());
    const int meter = qRound(meterWidth * designScale());
    m_assembleNameLabel->setGeometry(upper.adjusted(0, 0, -time, 0));
    m_timeLabel->setGeometry(upper.adjusted(upper.width() - time, 0, 0, 0));
    m_addressLabel->setGeometry(lower.adjusted(0, 0, -meter, 0));
    m_meterLbael->setGeometry(lower.adjusted(lower.width() - meter, 0, 0, 0));
    m_seeMoreLabel->setGeometry(rect());
}
