#pragma once

#include "friends/RunningFriendModel.h"
#include "platform/ui/Screen.h"

class FilterView;
class QLabel;
class QLineEdit;
class RunningFriendTableViewCell;

namespace platform {
class ImageButton;
class RowList;
} // namespace platform

// The runners list over its RunningFriendModel: the back pill, the main-menu and filter buttons, an inert
// search bar, and the runners' rows with pull-to-refresh and load-more (or the model's note where there are
// none), under the sliding FilterView panel.
// The screen forwards taps to its model and shows what it reports; a row's card is pushed, back pops, the
// main-menu button pops to the stack's root. A touch on the background ends editing.
class RunningFriendViewController : public platform::Screen
{
    Q_OBJECT

public:
    // Takes the model over as its child.
    explicit RunningFriendViewController(RunningFriendModel *model, QWidget *parent = nullptr);

    const RunningFriendModel &model() const { return *m_model; }
    platform::RowList *tableView() const { return m_tableView; }
    FilterView *filterView() const { return m_filterView; }

    void selectConditionBtnClick();
    void backBtnClick();
    void backToHomeVCBtnClick();

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void connectModel();
    void buildViews();
    void connectFilterView();
    void placeViews();
    void fillRow(RunningFriendTableViewCell &cell, int index) const;
    void showRunners();
    void endLoading();
    void movePanel(bool shown);
    void endEditing();

    RunningFriendModel *m_model;
    platform::ImageButton *m_backBtn = nullptr;
    platform::ImageButton *m_homeBtn = nullptr;
    platform::ImageButton *m_selectConditionBtn = nullptr;
    QLineEdit *m_searchBar = nullptr;
    platform::RowList *m_tableView = nullptr;
    QLabel *m_emptyNote = nullptr;
    FilterView *m_filterView = nullptr;
};
