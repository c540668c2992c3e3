#pragma once

class AppServices;

// The app's screens by storyboard identifier, and the segues between them: the composition root, where each
// screen's model is made from the services. Every screen is registered under the identifier its argument
// struct names; the screens of games, friends, the store and the account are registered by storyboards of
// their own beside this one, so no area reaches up to the services.
class MainStoryboard
{
public:
    // Registers every screen and segue with the services' storyboard, each screen made with the services it
    // needs; the login screen comes first.
    static void install(AppServices &services);
};
