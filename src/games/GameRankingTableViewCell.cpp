/*
 * Builds a ranking row from two full-size card pictures, the plain one and the pressed one, with
 * six labels over them in fixed order. The pressed card stays hidden until the row reports a press
 * through stateChanged. On each resize both cards fill the row, and the labels are placed in
 * 375-wide design coordinates through designRect.
 */
#include "games/GameRankingTableViewCell.h"

#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Theme.h"

#include <QLabel>

using platform::ImageLibrary;
using platform::ImageView;

GameRankingTableViewCell::GameRankingTableViewCell(QWidget *parent)
    : platform::ListRow(parent, designWidth),
      m_backgroundView(new ImageView(ImageLibrary::named("图标_17.png"), this)),
      m_selectedBackgroundView(new ImageView(ImageLibrary::named("首页.html_39.png"), this))
{
    m_backgroundView->setObjectName("backgroundView");
    m_selectedBackgroundView->setObjectName("selectedBackgroundView");
    m_selectedBackgroundView->hide();
    // One alignment per label, in Label1 to Label6 order: the place and the finish are centred,
    // and the four texts between them are left-aligned.
    const Qt::Alignment alignments[] = {Qt::AlignCenter,
                                        Qt::AlignLeft | Qt::AlignVCenter,
                                        Qt::AlignLeft | Qt::AlignVCenter,
                                        Qt::AlignLeft | Qt::AlignVCenter,
                                        Qt::AlignLeft | Qt::AlignVCenter,
                                        Qt::AlignCenter};
    // The labels are created after the two cards, so as later siblings they are stacked above
    // them. The accessors Label1 to Label6 read m_labels by position, so they depend on this
    // order.
    for (int index = 0; index < 6; ++index) {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("Label%1").arg(index + 1));
        label->setAlignment(alignments[index]);
        label->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                                 .arg(platform::Theme::css(platform::Theme::Colour::RowText)));
        m_labels.append(label);
    }
}

void GameRankingTableViewCell::stateChanged()
{
    m_selectedBackgroundView->setVisible(isPressed());
}

void GameRankingTableViewCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_backgroundView->setGeometry(rect());
    m_selectedBackgroundView->setGeometry(rect());
    // The place on the left; the name over score, metres and seconds; the finish on the right.
    Label1()->setGeometry(designRect(18, 3, 48, 62));
    Label2()->setGeometry(designRect(70, 8, 200, 28));
    Label3()->setGeometry(designRect(70, 38, 70, 22));
    Label4()->setGeometry(designRect(140, 38, 80, 22));
    Label5()->setGeometry(designRect(220, 38, 70, 22));
    Label6()->setGeometry(designRect(285, 3, 76, 62));
}
