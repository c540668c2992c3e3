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
    : platform::ListRow(parent), m_gameNameLabel(new QLabel(this)), m_gameDateLabel(new QLabel(this)),
      m_personsLabel(new QLabel(this)), m_didCountLabel(new QLabel(this)), m_addressLabel(new QLabel(this)),
      m_background(ImageLibrary::named("寻宝比赛搜索比赛界面_26.png")),
      m_badge(ImageLibrary::named("count_badge.png"))
{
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
    m_didCountLabel->setAlignment(Qt::AlignCenter);
    m_didCountLabel->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::css(Colour::LightText)));
    m_personsLabel->setAlignment(Qt::AlignVCenter | Qt::AlignRight);
}

void GameTableViewCell::setSelectedBackgroundImage(const QString &imageName)
{
    m_selectedBackgroundName = imageName;
    m_selectedBackground = ImageLibrary::named(imageName);
    update();
}

void GameTableViewCell::stateChanged()
{
    update();
}

void GameTableViewCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), isPressed() ? m_selectedBackground : m_background);
    painter.drawPixmap(m_didCountLabel->geometry(), m_badge);
}

void GameTableViewCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const double unit = width() / designWidth;
    const auto place = [unit](QWidget *view, double x, double y, double w, double h) {
        view->setGeometry(qRound(x * unit), qRound(y * unit), qRound(w * unit), qRound(h * unit));
    };
    place(m_gameNameLabel, 14, 8, 270, 26);
    // The players joined, in their badge at the row's right.
    place(m_didCountLabel, 299, 10, 32, 22);
    place(m_gameDateLabel, 14, 36, 190, 20);
    place(m_personsLabel, 204, 36, 127, 20);
    place(m_addressLabel, 14, 58, 317, 20);
}
