#pragma once

#include "platform/ui/PanelRow.h"

class QLabel;

namespace platform {
class ImageView;
}

// One row of the runners list: the runner's head, name, age and sex icon on a light panel, and an empty
// distance label kept for the distance the server does not send. The screen fills the outlets; the row lays
// them out on the 375-point design width and shows its pressed background while it is pressed.
class RunningFriendTableViewCell : public platform::PanelRow
{
    Q_OBJECT

public:
    static constexpr double rowHeight = 70;

    explicit RunningFriendTableViewCell(QWidget *parent = nullptr);

    platform::ImageView *headIamgeView() const { return m_headIamgeView; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *yearLabel() const { return m_yearLabel; }
    QLabel *meterLabel() const { return m_meterLabel; }
    platform::ImageView *sexImageView() const { return m_sexImageView; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *addLabel(const char *outlet, double fontSize);

    platform::ImageView *m_headIamgeView;
    QLabel *m_nameLabel;
    QLabel *m_yearLabel;
    QLabel *m_meterLabel;
    platform::ImageView *m_sexImageView;
};
