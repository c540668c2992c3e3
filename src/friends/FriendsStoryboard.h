#pragma once

class AppServices;

// The screens of friends: finding other players and opening their cards, each made with the services it
// needs.
class FriendsStoryboard
{
public:
    static void install(AppServices &services);
};
