#pragma once

#include "platform/ui/ListRow.h"

#include <QPixmap>

class QLabel;

// A row of the gathering orders' list over the row picture, the pressed picture while pressed: either an
// order (its title and time above the picture's rule, its address and an empty distance label under it: the
// list knows no distance) or the last row, the centred "查看更多" label, tag 1000. The screen fills the
// labels; the row lays them out on the 375-point design width, inside the picture's card.
class AssembleTableViewCell : public platform::ListRow
{
    Q_OBJECT

public:
    static constexpr double orderRowHeight = 65;
    static constexpr double seeMoreRowHeight = 51;
    static constexpr int seeMoreLabelTag = 1000;

    explicit AssembleTableViewCell(QWidget *parent = nullptr);

    QLabel *assembleNameLabel() const { return m_assembleNameLabel; }
    QLabel *timeLabel() const { return m_timeLabel; }
    QLabel *addressLabel() const { return m_addressLabel; }
    QLabel *meterLbael() const { return m_meterLbael; }
    QLabel *seeMoreLabel() const { return m_seeMoreLabel; }

    // Shows the order's labels, or the last row's label instead.
    void setSeeMore(bool seeMore);
    bool isSeeMore() const { return m_seeMoreLabel->isVisible(); }
    // Where the picture's card lies inside its rim.
    QRect cardRect() const;

protected:
    void stateChanged() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *addLabel(const char *outlet, double fontSize);
    // Where the row's picture is drawn.
    QRectF pictureRect() const;

    QLabel *m_assembleNameLabel;
    QLabel *m_timeLabel;
    QLabel *m_addressLabel;
    QLabel *m_meterLbael;
    QLabel *m_seeMoreLabel;
    QPixmap m_background;
    QPixmap m_pressedBackground;
};
