#pragma once

#include "platform/ui/ListRow.h"

#include <QPixmap>

namespace platform {
class ImageView;
}

// A row of the together-run hub: one picture with its title drawn in, over a clear background. The screen
// sets the picture and the selected background, which fills the whole row while it is pressed, so the
// picture seems to grow under the finger.
class TogetherRuningTbableViewCell : public platform::ListRow
{
    Q_OBJECT

public:
    explicit TogetherRuningTbableViewCell(QWidget *parent = nullptr);

    platform::ImageView *typeOfGameImageView() const { return m_typeOfGameImageView; }
    void setSelectedBackground(const QPixmap &picture);
    QPixmap selectedBackground() const { return m_selectedBackground; }

protected:
    void stateChanged() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    platform::ImageView *m_typeOfGameImageView;
    QPixmap m_selectedBackground;
};
