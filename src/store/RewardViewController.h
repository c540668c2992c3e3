#pragma once

#include "platform/ui/Screen.h"
#include "store/RewardModel.h"

class QLabel;
class RewardTableViewCell;

namespace platform {
class ImageButton;
class ImageView;
class RowList;
class ScreenSpinner;
} // namespace platform

// The reward messages ("好友奖励") over their RewardModel: a panel with its title over the rewards' rows,
// pull-to-refresh and load-more, a spinner while a claim is under way, and the back button under the panel.
// The first page loads with the refresh header showing; a row tap claims its reward; back pops the screen.
class RewardViewController : public platform::Screen
{
    Q_OBJECT

public:
    // Takes the model over as its child.
    explicit RewardViewController(RewardModel *model, QWidget *parent = nullptr);

    const RewardModel &model() const { return *m_model; }
    platform::RowList *tableView() const { return m_tableView; }

    void backButtonClick();

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;
    void showLoading(bool loading) override;

private:
    void buildViews();
    void placeViews();

    RewardModel *m_model;
    platform::ImageView *m_backgroundView = nullptr;
    platform::ImageView *m_panelView = nullptr;
    platform::ImageView *m_titleView = nullptr;
    QLabel *m_titleLabel = nullptr;
    platform::RowList *m_tableView = nullptr;
    platform::ImageButton *m_backButton = nullptr;
    platform::ScreenSpinner *m_progressView = nullptr;
};
