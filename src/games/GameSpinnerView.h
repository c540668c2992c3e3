#pragma once

#include "platform/ui/LoopSpinner.h"

// The spinner a game screen shows in its middle while its model waits: 70 design points square, hidden and
// still until the screen starts it.
class GameSpinnerView : public platform::LoopSpinner
{
    Q_OBJECT

public:
    // Made hidden in `screen`, under the name "progressView".
    explicit GameSpinnerView(QWidget *screen);

    // Centres it in its screen as the screen is now.
    void centre();
    // Shown on top and turning, or hidden and still.
    void setSpinning(bool spinning);
};
