#pragma once

class AppServices;

// The screens of friends (finding other players and adding them) and of gathering orders, each made with the
// services it needs.
class FriendsStoryboard
{
public:
    static void install(AppServices &services);
};
