#include "store/StoreStoryboard.h"

#include "app/AppServices.h"

void StoreStoryboard::install(AppServices &services)
{
    [[maybe_unused]] platform::Storyboard &storyboard = services.storyboard();
}
