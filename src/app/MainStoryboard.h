#pragma once

// The app's screens by storyboard identifier, and the segues between them.
class MainStoryboard
{
public:
    // Registers every screen and segue with platform::Storyboard::main(); the login screen comes first.
    static void install();
};
