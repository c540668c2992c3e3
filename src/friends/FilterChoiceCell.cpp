/*
 * A list row that paints its own background picture, switched to the pressed one while the row
 * reports itself pressed, under a centred label sized to the whole row.
 */
#include "friends/FilterChoiceCell.h"

#include "platform/ui/ImageLibrary.h"
#include "platform/ui/Scale.h"
#include "platform/ui/Theme.h"

#include <QLabel>
#include <QPainter>

using platform::ImageLibrary;

FilterChoiceCell::FilterChoiceCell(QWidget *parent)
    : platform::ListRow(parent), m_label(new QLabel(this)),
      m_background(ImageLibrary::named(QStringLiteral("bar12.png"))),
      m_pressedBackground(ImageLibrary::named(QStringLiteral("bar12_press.png")))
{
    m_label->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("Arial"));
    // The pixel size comes from the scaled point size, rounded, so the text follows the screen
    // scale.
    font.setPixelSize(qRound(platform::Scale::pt(15)));
    m_label->setFont(font);
    m_label->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                               .arg(platform::Theme::css(platform::Theme::Colour::LightText)));
}

void FilterChoiceCell::stateChanged()
{
    // Repaints on every state change so the pressed picture appears and goes away at once.
    update();
}

void FilterChoiceCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The picture is stretched to the row's rectangle.
    painter.drawPixmap(rect(), isPressed() ? m_pressedBackground : m_background);
}

void FilterChoiceCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_label->setGeometry(rect());
}
