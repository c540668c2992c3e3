#pragma once

class AppServices;

// The screens of the player's account (the profile and its editors, the mobile check, the settings and the
// offline city maps), each made with the services it needs.
class AccountStoryboard
{
public:
    static void install(AppServices &services);
};
