#pragma once

class AppServices;

// The screens of the store (the shops, the characters and the reward messages), each made with the services
// it needs.
class StoreStoryboard
{
public:
    static void install(AppServices &services);
};
