#pragma once

class AppServices;

// The screens of friends: the runners list and the screens it and the main menu open, each made with the
// services it needs.
class FriendsStoryboard
{
public:
    static void install(AppServices &services);
};
