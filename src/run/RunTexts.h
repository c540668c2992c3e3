#pragma once

#include <QString>

// The run screen's number texts, always in the C locale whatever the player's settings.
class RunTexts
{
public:
    RunTexts() = delete;

    // Below 1000 m whole metres, halves away from zero ("999m", "1000m" for 999.5); from 1000 m kilometres
    // with two decimals ("1.23km").
    static QString distanceText(double metres);
    // Metres per second with one decimal: "3.5m/s".
    static QString speedText(double metresPerSecond);
    // Elapsed seconds as "HH:mm:ss", wrapping at 24 hours; no time zone is involved.
    static QString timeText(qint64 seconds);
};
