#pragma once

class AppServices;

// The app's screens by storyboard identifier, and the segues between them. A screen that receives values is
// registered under the identifier its argument struct names; the others' identifiers are written here only.
class MainStoryboard
{
public:
    // Registers every screen and segue with the services' storyboard, each screen made with the services it
    // needs; the login screen comes first.
    static void install(AppServices &services);
};
