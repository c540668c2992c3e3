/*
 * Creates, centres and runs the game screens' waiting spinner inside its parent screen.
 */
#include "games/GameSpinnerView.h"

#include "platform/ui/Scale.h"

GameSpinnerView::GameSpinnerView(QWidget *screen) : platform::LoopSpinner(screen)
{
    setObjectName("progressView");
    hide();
}

void GameSpinnerView::centre()
{
    const int side = qRound(platform::Scale::pt(70));
    const QWidget *screen = parentWidget();
    // For a 375 × 667 screen and a side of 70, integer halving puts the origin at (152, 298).
    setGeometry((screen->width() - side) / 2, (screen->height() - side) / 2, side, side);
}

void GameSpinnerView::setSpinning(bool spinning)
{
    setVisible(spinning);
    if (spinning) {
        raise();
        start();
    } else {
        stop();
    }
}
