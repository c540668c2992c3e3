/*
 * Performs the window-replacing segue: the destination becomes the root screen of the source's
 * window.
 */
#include "app/UIControllerSegue.h"

#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"

#include <QDebug>

void UIControllerSegue::perform(const platform::Segue &segue)
{
    auto *window = segue.source ? qobject_cast<platform::Window *>(segue.source->window()) : nullptr;
    if (!window) {
        qWarning().noquote() << "UIControllerSegue: no window for segue" << segue.identifier;
        // No window takes the destination, so it is deleted here.
        delete segue.destination;
        return;
    }
    window->setRootScreen(segue.destination);
}
