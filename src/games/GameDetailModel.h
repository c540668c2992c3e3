#pragma once

#include "games/GameSummaryStepModel.h"
#include "model/GameDetailSetup.h"

// The wizard's detail step without its widgets: the game's summary and QR code. Previous returns to the
// form, next goes on to the route step. On the step bar the detail button marks itself selected; the form,
// route and status buttons open their steps once the server has the game, and do nothing before.
class GameDetailModel : public GameSummaryStepModel
{
    Q_OBJECT

public:
    explicit GameDetailModel(const GameDetailSetup &setup, QObject *parent = nullptr);

    void previous() override;
    void next() override;
    void tapStep(GameWizard::Step step) override;
};
