#pragma once

#include "games/TogetherRunModel.h"
#include "platform/ui/Screen.h"

class QLabel;

namespace platform {
class ImageButton;
class ScreenSpinner;
class RowList;
} // namespace platform

// The together-run hub, shown over its TogetherRunModel: a back button and the five picture rows, each row
// 130 of the 667 design points of the screen's height. The model's destinations open the runners list, the
// gathering orders and the treasure-hunt games by push, and the together run on a field through the segue
// "toYuePaoVC" with the field's id; a screen that is not registered yet is logged and not opened.
class TogetherRunViewController : public platform::Screen
{
    Q_OBJECT

public:
    static inline const QString toYuePaoSegue = QStringLiteral("toYuePaoVC");
    static constexpr double rowDesignHeight = 130;

    // Takes the model over as its child.
    explicit TogetherRunViewController(TogetherRunModel *model, QWidget *parent = nullptr);

    const TogetherRunModel &model() const { return *m_model; }

    void backCalcelBtnClick();
    void didSelectRow(int row);

protected:
    // A spinner in the middle of the hub, which leaves the back button free.
    void showLoading(bool loading) override;
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void connectModel();
    void buildViews();
    void placeViews();

    TogetherRunModel *m_model;

    platform::ImageButton *m_backCalcelBtn = nullptr;
    QLabel *m_titleLabel = nullptr;
    platform::RowList *m_tableView = nullptr;
    platform::ScreenSpinner *m_progressView = nullptr;
};
