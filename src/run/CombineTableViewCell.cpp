/*
 * Builds one row of the friend list: the constructor creates all child views, parents them in a
 * fixed order and styles the labels, and resizeEvent lays them out in the row's 355 × 80 design
 * space. The picture and text outlets stay empty until the screen fills them. The highlight is not
 * a child view: paintEvent draws it under the children, and only for the list's current row, so
 * stateChanged must repaint whenever that state changes.
 */
#include "run/CombineTableViewCell.h"

#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Theme.h"

#include <QLabel>
#include <QPainter>
#include <QRegion>

using platform::ImageLibrary;
using platform::ImageView;
using platform::Theme;
using Colour = platform::Theme::Colour;

const QString CombineTableViewCell::reuseIdentifier = QStringLiteral("combinePowerCell");

// Passing designWidth lets ListRow scale the row. The frame, the arrow and the caption get their
// image or text here; the other views start blank.
CombineTableViewCell::CombineTableViewCell(QWidget *parent)
    : platform::ListRow(parent, designWidth),
      m_photoFrameImageView(new ImageView(ImageLibrary::named("photo_frame.png"))),
      m_headerImageView(new ImageView), m_personImageView(new ImageView),
      m_UpImageView(new ImageView(ImageLibrary::named("combine_up.png"))), m_nickNameLabel(new QLabel),
      m_powerLabel(new QLabel), m_combineLabel(new QLabel(QStringLiteral("助力生命"))),
      m_combineValueLabel(new QLabel), m_selectedBackground(ImageLibrary::named("ziji.png"))
{
    // The head goes under its frame.
    for (QWidget *view : std::initializer_list<QWidget *>{m_headerImageView, m_photoFrameImageView,
                                                          m_personImageView, m_UpImageView, m_nickNameLabel,
                                                          m_powerLabel, m_combineLabel, m_combineValueLabel})
        view->setParent(this);
    // The object names let style sheets and lookups by name reach each child.
    m_photoFrameImageView->setObjectName("photoFrameImageView");
    m_headerImageView->setObjectName("headerImageView");
    m_headerImageView->setContentMode(ImageView::ContentMode::AspectFill);
    m_personImageView->setObjectName("personImageView");
    m_personImageView->setContentMode(ImageView::ContentMode::AspectFit);
    m_UpImageView->setObjectName("UpImageView");
    m_UpImageView->setContentMode(ImageView::ContentMode::AspectFit);
    m_nickNameLabel->setObjectName("nickNameLabel");
    m_powerLabel->setObjectName("powerLabel");
    m_combineLabel->setObjectName("combineLabel");
    m_combineLabel->setAlignment(Qt::AlignCenter);
    m_combineValueLabel->setObjectName("combineValueLabel");
    m_combineValueLabel->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    // Both templates take one colour. The nick name and the gained value use the bold one, and the
    // power and the caption use the plain one.
    const QString bold = QStringLiteral("color: %1; font-weight: bold;");
    const QString plain = QStringLiteral("color: %1;");
    m_nickNameLabel->setStyleSheet(bold.arg(Theme::css(Colour::NameText)));
    m_powerLabel->setStyleSheet(plain.arg(Theme::css(Colour::PowerText)));
    m_combineLabel->setStyleSheet(plain.arg(Theme::css(Colour::CaptionText)));
    m_combineValueLabel->setStyleSheet(bold.arg(Theme::css(Colour::GainText)));
}

// Repaints so that paintEvent can show or drop the highlight at once when the row becomes, or
// stops being, the current one.
void CombineTableViewCell::stateChanged()
{
    update();
}

void CombineTableViewCell::paintEvent(QPaintEvent *)
{
    // A row that is not current paints nothing of its own, so the list's background shows through.
    if (!isCurrent())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The highlight image is stretched over the whole row, whatever the row's scaled size.
    painter.drawPixmap(rect(), m_selectedBackground);
}

void CombineTableViewCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Each designRect takes design units of the 355 × 80 row. For example, the frame at (10, 8,
    // 64, 64) and the head at (16, 14, 52, 52) leave a 6-unit border on every side.
    m_photoFrameImageView->setGeometry(designRect(10, 8, 64, 64));
    m_headerImageView->setGeometry(designRect(16, 14, 52, 52));
    // A round head inside the round frame.
    m_headerImageView->setMask(QRegion(m_headerImageView->rect(), QRegion::Ellipse));
    m_nickNameLabel->setGeometry(designRect(84, 12, 124, 26));
    m_powerLabel->setGeometry(designRect(84, 42, 124, 26));
    m_personImageView->setGeometry(designRect(204, 4, 58, 72));
    m_combineLabel->setGeometry(designRect(266, 10, 84, 22));
    m_UpImageView->setGeometry(designRect(276, 38, 18, 26));
    m_combineValueLabel->setGeometry(designRect(298, 34, 52, 34));
}
