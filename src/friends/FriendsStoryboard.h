#pragma once

class AppServices;

// The screens of friends: another player's card with its friend request, made with the services it needs.
class FriendsStoryboard
{
public:
    static void install(AppServices &services);
};
