#pragma once

#include "platform/ui/ListRow.h"

class QLabel;
class QPushButton;

namespace platform {
class ImageView;
} // namespace platform

// The date row of the game form: the star, the row's title and the button that shows the date and opens the
// date box. The screen fills the views.
class DateTableViewCell : public platform::ListRow
{
    Q_OBJECT

public:
    explicit DateTableViewCell(QWidget *parent = nullptr);

    platform::ImageView *xingImageView() const { return m_xingImageView; }
    QLabel *itemLabel() const { return m_itemLabel; }
    QPushButton *textButton() const { return m_textButton; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    platform::ImageView *m_xingImageView;
    QLabel *m_itemLabel;
    QPushButton *m_textButton;
};
