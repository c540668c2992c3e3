#pragma once

#include "account/ConfigModel.h"
#include "platform/ui/Screen.h"

class QLabel;
class QPushButton;

namespace platform {
class ImageButton;
class RowList;
} // namespace platform

// The settings over their ConfigModel: a back button and the title, the four rows (title on the left, the
// value on the right), the log-out button and the feedback button, whose press only plays its shrink and
// grow. The offline maps row pushes the offline city maps; a log-out hands the whole window to the login
// screen through logoutSegue.
class ConfigViewController : public platform::Screen
{
    Q_OBJECT

public:
    static constexpr const char *logoutSegue = "logoutSegue";
    // The feedback button's design size at rest, and while pressed (around the same centre).
    static constexpr QSizeF feedbackSize{141, 44};
    static constexpr QSizeF feedbackPressedSize{130, 40};

    // Takes the model over as its child.
    explicit ConfigViewController(ConfigModel *model, QWidget *parent = nullptr);

    const ConfigModel &model() const { return *m_model; }
    platform::RowList *tableView() const { return m_tableView; }
    QPushButton *feedbackButton() const { return m_feedbackButton; }
    QPushButton *logOutButton() const { return m_logOutButton; }

    void loginOut();
    void feedbackButtonClick();
    void backBtnClick();

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildViews();
    void placeViews();
    QRect feedbackRect(QSizeF designSize) const;

    ConfigModel *m_model;
    platform::ImageButton *m_backBtn = nullptr;
    QLabel *m_titleLabel = nullptr;
    platform::RowList *m_tableView = nullptr;
    QPushButton *m_logOutButton = nullptr;
    QPushButton *m_feedbackButton = nullptr;
};
