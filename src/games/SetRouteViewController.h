#pragma once

#include "games/GameSummaryStepViewController.h"
#include "games/SetRouteModel.h"

// The wizard's route step over its SetRouteModel: the game's summary as the detail step shows it, with the
// route button of the step bar selected. The route editor the model asks for is pushed once the step's own
// slide has ended, since a push during a slide is refused; the game's information opens from next for a
// game already started or ended.
class SetRouteViewController : public GameSummaryStepViewController
{
    Q_OBJECT

public:
    // Takes the model over as its child.
    explicit SetRouteViewController(SetRouteModel *model, QWidget *parent = nullptr);

protected:
    void viewDidAppear(bool animated) override;

private:
    SetRouteModel *m_model;
};
