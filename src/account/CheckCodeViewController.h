#pragma once

#include "account/CheckCodeModel.h"
#include "platform/ui/Screen.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class ImageButton;
} // namespace platform

// The mobile check over its CheckCodeModel, on white: a back button and the opener's title on top, the
// number field over a grey line, the code field over a green line beside the code button (whose text is the
// countdown label lying over it), and "下一步". A tap outside the fields ends the typing; a change the server
// accepted pops the screen back to its opener.
class CheckCodeViewController : public platform::Screen
{
    Q_OBJECT

public:
    // Takes the model over as its child.
    explicit CheckCodeViewController(CheckCodeModel *model, QWidget *parent = nullptr);

    const CheckCodeModel &model() const { return *m_model; }
    QLineEdit *phoneField() const { return m_phoneField; }
    QLineEdit *codeField() const { return m_codeField; }
    QPushButton *codeButton() const { return m_codeButton; }
    QLabel *countdownLabel() const { return m_countdownLabel; }
    QPushButton *nextButton() const { return m_nextButton; }

    void checkCodeButtonClick();
    void nextButtonClick();

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void buildUI();
    void placeViews();

    CheckCodeModel *m_model;
    platform::ImageButton *m_backBtn = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLineEdit *m_phoneField = nullptr;
    QFrame *m_greyLine = nullptr;
    QLineEdit *m_codeField = nullptr;
    QFrame *m_greenLine = nullptr;
    QPushButton *m_codeButton = nullptr;
    QLabel *m_countdownLabel = nullptr;
    QPushButton *m_nextButton = nullptr;
};
