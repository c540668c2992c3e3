#pragma once

#include "games/GameDetailModel.h"
#include "games/GameSummaryStepViewController.h"

// The wizard's detail step over its GameDetailModel: the game's summary with its join QR code, the previous
// or back button, the next button and the step bar with the detail button selected.
class GameDetailViewController : public GameSummaryStepViewController
{
    Q_OBJECT

public:
    // Takes the model over as its child.
    explicit GameDetailViewController(GameDetailModel *model, QWidget *parent = nullptr);
};
