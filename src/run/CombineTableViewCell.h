#pragma once

#include "platform/ui/ListRow.h"

#include <QPixmap>

class QLabel;

namespace platform {
class ImageView;
}

// A row of the friend's power list: the friend's head in its frame, nick name and power, character, and
// the life the friend's power adds. The screen fills the outlets; the frame, the arrow and the caption keep
// what the layout gives them. The chosen row, the list's current one, shows a highlighted background.
class CombineTableViewCell : public platform::ListRow
{
    Q_OBJECT

public:
    // The row's identifier in its list.
    static const QString reuseIdentifier;
    static constexpr double designWidth = 355;
    static constexpr double designHeight = 80;

    explicit CombineTableViewCell(QWidget *parent = nullptr);

    platform::ImageView *personImageView() const { return m_personImageView; }
    platform::ImageView *headerImageView() const { return m_headerImageView; }
    QLabel *powerLabel() const { return m_powerLabel; }
    QLabel *nickNameLabel() const { return m_nickNameLabel; }
    QLabel *combineValueLabel() const { return m_combineValueLabel; }

protected:
    void stateChanged() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    platform::ImageView *m_photoFrameImageView;
    platform::ImageView *m_headerImageView;
    platform::ImageView *m_personImageView;
    platform::ImageView *m_UpImageView;
    QLabel *m_nickNameLabel;
    QLabel *m_powerLabel;
    QLabel *m_combineLabel;
    QLabel *m_combineValueLabel;
    QPixmap m_selectedBackground;
};
