#pragma once

#include "platform/ui/ListRow.h"
#include "store/RewardModel.h"

class QLabel;

namespace platform {
class ImageView;
}

// One row of the reward messages: the friend's framed head, nick name and date on the left, the reward's
// text and its currency's icon on the right, over a panel that lights up while pressed. The subviews carry
// the tags rows of this list are known by (102 frame, 100 head, 98 name, 96 date, 94 reward, 92 icon).
// Filling a row sets every subview, so a row filled again shows nothing of what it showed before.
class RewardTableViewCell : public platform::ListRow
{
    Q_OBJECT

public:
    static constexpr double rowHeight = 61;

    explicit RewardTableViewCell(QWidget *parent = nullptr);

    void fill(const RewardModel::Row &row);

    platform::ImageView *headImageView() const { return m_headImageView; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *dateLabel() const { return m_dateLabel; }
    QLabel *rewardLabel() const { return m_rewardLabel; }
    platform::ImageView *typeImageView() const { return m_typeImageView; }

protected:
    void stateChanged() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    platform::ImageView *addImageView(const char *outlet, int tag);
    QLabel *addLabel(const char *outlet, int tag);

    platform::ImageView *m_backgroundView;
    platform::ImageView *m_selectedBackgroundView;
    platform::ImageView *m_frameImageView;
    platform::ImageView *m_headImageView;
    QLabel *m_nameLabel;
    QLabel *m_dateLabel;
    QLabel *m_rewardLabel;
    platform::ImageView *m_typeImageView;
};
