#pragma once

#include "games/JoinRunModel.h"
#include "platform/ui/Screen.h"

class QLabel;
class QPushButton;

namespace platform {
class ImageButton;
class ImageView;
class RowList;
} // namespace platform

// The together run on a field, shown over its JoinRunModel: a back button (tag 1), the run's four rows, its
// QR code turned a quarter turn, and the start button, which opens the run screen with the together run and
// stays dimmed and disabled until there is a run to start.
class JoinRunViewController : public platform::Screen
{
    Q_OBJECT

public:
    // Takes the model over as its child.
    explicit JoinRunViewController(JoinRunModel *model, QWidget *parent = nullptr);

    const JoinRunModel &model() const { return *m_model; }

    void starteBtnClick();
    // A tap on a button; its tag tells which.
    void btnClick(QWidget *sender);

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildViews();
    void placeViews();
    void showRun();

    JoinRunModel *m_model;

    platform::ImageButton *m_backBtn = nullptr;
    QLabel *m_titleLabel = nullptr;
    platform::RowList *m_tableView = nullptr;
    platform::ImageView *m_qrImageView = nullptr;
    QPushButton *m_starteBtn = nullptr;
};
