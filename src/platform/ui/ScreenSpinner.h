#pragma once

#include "platform/ui/LoopSpinner.h"

namespace platform {

// The spinner a screen shows in its middle while its model waits: 70 design points square, named
// "progressView", hidden and still until the screen starts it.
class ScreenSpinner : public LoopSpinner
{
    Q_OBJECT

public:
    explicit ScreenSpinner(QWidget *screen);

    // Centres it in its screen as the screen is now.
    void centre();
    // Shown on top and turning, or hidden and still.
    void setSpinning(bool spinning);
};

} // namespace platform
