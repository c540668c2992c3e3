/*
 * Builds the detail step screen, whose widgets and behaviour all come from
 * GameSummaryStepViewController, driven by the given GameDetailModel.
 */
#include "games/GameDetailViewController.h"

GameDetailViewController::GameDetailViewController(GameDetailModel *model, QWidget *parent)
    : GameSummaryStepViewController(model, parent)
{}
