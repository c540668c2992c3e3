/*
 * Centres a square spinner in its parent, and shows it turning or hides it stopped.
 */
#include "platform/ui/ScreenSpinner.h"

#include "platform/ui/Scale.h"

namespace platform {

ScreenSpinner::ScreenSpinner(QWidget *screen) : LoopSpinner(screen)
{
    setObjectName("progressView");
    hide();
}

void ScreenSpinner::centre()
{
    const int side = qRound(Scale::pt(70));
    const QWidget *screen = parentWidget();
    // Reads the parent's size at this call only: a parent 390 wide and a side of 70 give x = 160.
    setGeometry((screen->width() - side) / 2, (screen->height() - side) / 2, side, side);
}

void ScreenSpinner::setSpinning(bool spinning)
{
    setVisible(spinning);
    if (spinning) {
        raise();
        start();
    } else {
        stop();
    }
}

} // namespace platform
