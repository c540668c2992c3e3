#pragma once

#include <QString>

// Utilities shared by many screens; class operations only.
class GameUtil
{
public:
    GameUtil() = delete;

    // This installation's UUID in upper-case 8-4-4-4-12 form, made on first use and kept under "MPUUID".
    static QString getUUID();

    // The background-music switch, kept under "isMusicOpen"; off until the settings turn it on.
    static void setBackgroundMusic(bool on);
    static bool getBackgroundMusic();
};
