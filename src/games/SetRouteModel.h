#pragma once

#include "games/GameSummaryStepModel.h"
#include "model/GameInfoSetup.h"
#include "model/RouteEditorSetup.h"
#include "model/RouteStepSetup.h"

// The wizard's route step without its widgets: the game's summary and QR code, and the route editor of the
// game opened over the step each time the player arrives going forward (the step first shown, or returned to
// from a later step), but not when the player comes back from the editor itself. A game without an id opens
// no editor.
//
// Next: a started or ended game (stage 2 or 3) opens the game's information, any other the status step.
// Previous returns to the detail step. On the step bar the route button marks itself selected and the form
// button opens the form; once the server has the game the detail and status buttons say that the setting up
// is over ("此比赛设置已经结束，请选择下一步"), and before it they do nothing.
class SetRouteModel : public GameSummaryStepModel
{
    Q_OBJECT

public:
    // The tag of the prompt that tells the setting up is over.
    static constexpr int settingOverPromptTag = 31;

    explicit SetRouteModel(const RouteStepSetup &setup, QObject *parent = nullptr);

    // The step came on top, its slide ended.
    void stepAppeared();
    // The route editor asked for by openRouteEditor was pushed over the step.
    void routeEditorOpened() { m_editorOpen = true; }

    void previous() override;
    void next() override;
    void tapStep(GameWizard::Step step) override;

signals:
    void openRouteEditor(const RouteEditorSetup &setup);
    void openGameInfo(const GameInfoSetup &setup);

private:
    // The editor lies over the step: the step's next appearance is the player coming back from it.
    bool m_editorOpen = false;
};
