#pragma once

#include "platform/map/OutlinedText.h"

#include <QLabel>

namespace platform {

// A label for words over a map: its text, in the palette's text colour as any label's, wears a halo of its
// own colour, so it reads over light ground, grid lines and streets alike. The halo grows with the font. The
// outlined picture is drawn when the text, font or colours change, never for a repaint alone.
class OutlinedLabel : public QLabel
{
public:
    explicit OutlinedLabel(const QColor &halo, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_halo;
    OutlinedText m_picture;
};

} // namespace platform
