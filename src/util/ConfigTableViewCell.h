#pragma once

#include "platform/ui/ListRow.h"

class QLabel;

namespace platform {
class ImageView;
}

// A settings-style row: a title on the left, a value on the right before a disclosure triangle, and a
// separator line along the bottom. The screen fills the outlets it uses and sets the fonts; the others stay
// empty. While pressed the row shows the selected background the screen gave it, or no highlight without one.
class ConfigTableViewCell : public platform::ListRow
{
    Q_OBJECT

public:
    static constexpr double designWidth = 335;
    static constexpr double designHeight = 50;

    explicit ConfigTableViewCell(QWidget *parent = nullptr);

    QLabel *label() const { return m_label; }
    QLabel *switchTitleLabel() const { return m_switchTitleLabel; }
    platform::ImageView *sanjiaoImageView() const { return m_sanjiaoImageView; }
    platform::ImageView *LineImageView() const { return m_LineImageView; }
    void setSelectedBackground(const QPixmap &picture);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void stateChanged() override;

private:
    platform::ImageView *m_selectedBackgroundView;
    QLabel *m_label;
    QLabel *m_switchTitleLabel;
    platform::ImageView *m_sanjiaoImageView;
    platform::ImageView *m_LineImageView;
};
