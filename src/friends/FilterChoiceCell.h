#pragma once

#include "platform/ui/ListRow.h"

#include <QPixmap>

class QLabel;

// A row of the filter panel's drop-down lists: one centred choice over the bar picture, the pressed bar while
// pressed. The label carries the list's label tag (55 ages, 555 distances), set by the panel.
class FilterChoiceCell : public platform::ListRow
{
    Q_OBJECT

public:
    explicit FilterChoiceCell(QWidget *parent = nullptr);

    QLabel *label() const { return m_label; }

protected:
    void stateChanged() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_label;
    QPixmap m_background;
    QPixmap m_pressedBackground;
};
