#pragma once

#include "friends/AssembleListModel.h"
#include "platform/ui/Screen.h"

class AssembleTableViewCell;
class QLabel;

namespace platform {
class ImageButton;
class RowList;
} // namespace platform

// The gathering orders' list over its AssembleListModel: the back pill, the title `jijieLabel`, and the
// rows (orders 65 points high, the last row "查看更多" 51) with pull-to-refresh and load-more. Each time the
// screen comes on screen the list refreshes, its header spinning; taps go to the model, back pops.
class AssembleListViewController : public platform::Screen
{
    Q_OBJECT

public:
    // Takes the model over as its child.
    explicit AssembleListViewController(AssembleListModel *model, QWidget *parent = nullptr);

    const AssembleListModel &model() const { return *m_model; }
    platform::RowList *tableView() const { return m_tableView; }

    void backBtnClick();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void connectModel();
    void buildViews();
    void placeViews();
    void fillRow(AssembleTableViewCell &cell, int index) const;
    void showOrders();
    void endLoading();

    AssembleListModel *m_model;
    platform::ImageButton *m_backBtn = nullptr;
    QLabel *m_jijieLabel = nullptr;
    platform::RowList *m_tableView = nullptr;
};
