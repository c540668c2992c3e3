#pragma once

#include "platform/ui/ListRow.h"

#include <QPixmap>

class QLabel;

namespace platform {
class ImageButton;
class ImageView;
} // namespace platform

// A row of the level screen: the level's medal and name, the prizes of its best places, its diamond figure
// in a badge and the create button, over the row's picture, with a gap under it to the next row; while
// pressed (outside the button) it shows its selected picture instead. The screen fills the views.
class LevelTableViewCell : public platform::ListRow
{
    Q_OBJECT

public:
    static constexpr double designWidth = 345;
    static constexpr double designHeight = 88;
    // The row's height with the gap under its picture.
    static constexpr double designRowHeight = designHeight + 8;

    explicit LevelTableViewCell(QWidget *parent = nullptr);

    void setBackgroundImage(const QString &imageName);
    void setSelectedBackgroundImage(const QString &imageName);

    platform::ImageView *gameRankingImageView() const { return m_gameRankingImageView; }
    platform::ImageView *gameTypeImageView() const { return m_gameTypeImageView; }
    QLabel *rankingLabel() const { return m_rankingLabel; }
    QLabel *diamondsLabel() const { return m_diamondsLabel; }
    platform::ImageButton *createButton() const { return m_createButton; }

protected:
    void stateChanged() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    platform::ImageView *m_gameRankingImageView;
    platform::ImageView *m_gameTypeImageView;
    platform::ImageView *m_diamondIcon;
    QLabel *m_rankingLabel;
    QLabel *m_diamondsLabel;
    platform::ImageButton *m_createButton;
    QPixmap m_background;
    QPixmap m_selectedBackground;
    QPixmap m_badge;
};
