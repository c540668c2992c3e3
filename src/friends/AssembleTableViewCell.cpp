#include "friends/AssembleTableViewCell.h"

#include "platform/ui/ImageLibrary.h"
#include "platform/ui/Scale.h"
#include "platform/ui/Theme.h"
#include "platform/ui/ViewTag.h"

#include <QLabel>
#include <QPainter>

using platform::ImageLibrary;
using platform::Theme;

AssembleTableViewCell::AssembleTableViewCell(QWidget *parent)
    : platform::ListRow(parent), m_assembleNameLabel(addLabel("assembleNameLabel", 17)),
      m_timeLabel(addLabel("timeLabel", 15)), m_addressLabel(addLabel("addressLabel", 15)),
      m_meterLbael(addLabel("meterLbael", 14)), m_seeMoreLabel(addLabel("seeMoreLabel", 16)),
      m_background(ImageLibrary::named(QStringLiteral("寻宝比赛搜索比赛界面_26.png"))),
      m_pressedBackground(ImageLibrary::named(QStringLiteral("bar12_press.png")))
{
    m_assembleNameLabel->setFont(platform::Scale::font(17, true));
    m_meterLbael->setAlignment(Qt::AlignCenter);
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

void AssembleTableViewCell::stateChanged()
{
    update();
}

void AssembleTableViewCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double s = designScale();
    painter.drawPixmap(QRectF(rect()).adjusted(15 * s, 2 * s, -15 * s, -2 * s).toRect(),
                       isPressed() ? m_pressedBackground : m_background);
}

void AssembleTableViewCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The title and time above the picture's rule, the address under it.
    m_assembleNameLabel->setGeometry(designRect(28, 3, 270, 21));
    m_timeLabel->setGeometry(designRect(28, 22, 270, 18));
    m_addressLabel->setGeometry(designRect(28, 43, 317, 19));
    // In the badge at the picture's top right.
    m_meterLbael->setGeometry(designRect(300, 8, 48, 18));
    m_seeMoreLabel->setGeometry(rect());
}
