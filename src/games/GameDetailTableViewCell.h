#pragma once

#include "platform/ui/ListRow.h"

class QLabel;
class QLineEdit;

namespace platform {
class ImageView;
} // namespace platform

// A text row of the game form: the star, the row's title and the field holding its value. The screen fills
// the views.
class GameDetailTableViewCell : public platform::ListRow
{
    Q_OBJECT

public:
    explicit GameDetailTableViewCell(QWidget *parent = nullptr);

    platform::ImageView *xingImageView() const { return m_xingImageView; }
    QLabel *itemlabel() const { return m_itemlabel; }
    QLineEdit *textfield() const { return m_textfield; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    platform::ImageView *m_xingImageView;
    QLabel *m_itemlabel;
    QLineEdit *m_textfield;
};
