#pragma once

namespace platform {
class Segue;
}

// The segue that hands the whole window to its destination: the root screen of the source's window becomes
// the destination at once, without animation, and the source goes with the old root.
class UIControllerSegue
{
public:
    UIControllerSegue() = delete;

    static void perform(const platform::Segue &segue);
};
