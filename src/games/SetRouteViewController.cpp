/*
 * Turns SetRouteModel's two open requests into screen pushes, and passes each finished appearance
 * on to the model after the base class has handled it.
 */
#include "games/SetRouteViewController.h"

SetRouteViewController::SetRouteViewController(SetRouteModel *model, QWidget *parent)
    : GameSummaryStepViewController(model, parent), m_model(model)
{
    connect(m_model, &SetRouteModel::openRouteEditor, this, [this](const RouteEditorSetup &setup) {
        // The model is told only when the push succeeds. A refused push leaves its flag clear, so
        // the next appearance asks for the editor again.
        if (pushScreen(setup))
            m_model->routeEditorOpened();
    });
    connect(m_model, &SetRouteModel::openGameInfo, this,
            [this](const GameInfoSetup &setup) { pushScreen(setup); });
}

void SetRouteViewController::viewDidAppear(bool animated)
{
    GameSummaryStepViewController::viewDidAppear(animated);
    m_model->stepAppeared();
}
