#pragma once

#include "platform/ui/ListRow.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class ImageView;
} // namespace platform

// The public-choice row of the game form: the star, the row's title, the field showing the answer chosen,
// and the yes and no buttons, the chosen one checked. The screen fills the views.
class PublicGameTableViewCell : public platform::ListRow
{
    Q_OBJECT

public:
    explicit PublicGameTableViewCell(QWidget *parent = nullptr);

    platform::ImageView *xingImageView() const { return m_xingImageView; }
    QLabel *itemLabel() const { return m_itemLabel; }
    QLineEdit *valueTextField() const { return m_valueTextField; }
    QPushButton *yesButton() const { return m_yesButton; }
    QPushButton *noButton() const { return m_noButton; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    platform::ImageView *m_xingImageView;
    QLabel *m_itemLabel;
    QLineEdit *m_valueTextField;
    QPushButton *m_yesButton;
    QPushButton *m_noButton;
};
