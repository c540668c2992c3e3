#pragma once

#include "account/EditUserInfoModel.h"
#include "platform/ui/Screen.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The number editor over its EditUserInfoModel: a white screen with a bar on top ("返回" on the left, the
// item's title, "保存" on the right) and one field for digits across the width under it. "保存" hands the
// field's text to the model, which goes back when it took it.
class EditUserInfoViewController : public platform::Screen
{
    Q_OBJECT

public:
    // Takes the model over as its child.
    explicit EditUserInfoViewController(EditUserInfoModel *model, QWidget *parent = nullptr);

    QLineEdit *textField() const { return m_textField; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QPushButton *saveButton() const { return m_saveButton; }

    void rightBarButtonItemClick();

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeViews();

    EditUserInfoModel *m_model;
    QWidget *m_navigationBar = nullptr;
    QPushButton *m_backButton = nullptr;
    QLabel *m_titleLabel = nullptr;
    QPushButton *m_saveButton = nullptr;
    QLineEdit *m_textField = nullptr;
};
