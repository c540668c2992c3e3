#include "games/GamesStoryboard.h"

#include "app/AppServices.h"

void GamesStoryboard::install(AppServices &services)
{
    platform::Storyboard &storyboard = services.storyboard();
    Q_UNUSED(storyboard)
}
