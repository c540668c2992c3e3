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

    // The average speed of a run in kilometres per hour with one decimal: "12.0km/h"; a run of no time
    // reads "0.0km/h".
    static QString kilometresPerHourText(double metres, qint64 seconds);
    // The time a kilometre took at the run's average speed, whole seconds as timeText writes them; a run
    // of no distance or no time reads "00:00:00".
    static QString paceText(double metres, qint64 seconds);
    // The kilocalories a runner of that weight spent on the distance, with one decimal: "336.7".
    static QString calorieText(double metres, int weightKg);
};
