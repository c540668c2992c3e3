#include "run/RunTexts.h"

#include <cmath>

QString RunTexts::distanceText(double metres)
{
    if (metres < 1000)
        return QString::asprintf("%dm", int(std::round(metres)));
    return QString::asprintf("%0.2fkm", std::round(metres / 10) / 100);
}

QString RunTexts::speedText(double metresPerSecond)
{
    return QString::asprintf("%0.1fm/s", std::round(metresPerSecond * 10) / 10);
}

QString RunTexts::timeText(qint64 seconds)
{
    constexpr qint64 day = 24 * 3600;
    const qint64 s = ((seconds % day) + day) % day;
    return QString::asprintf("%02d:%02d:%02d", int(s / 3600), int(s / 60 % 60), int(s % 60));
}

QString RunTexts::kilometresPerHourText(double metres, qint64 seconds)
{
    if (seconds == 0)
        return QStringLiteral("0.0km/h");
    const double metresPerSecond = metres / double(seconds);
    return QString::asprintf("%0.1fkm/h", std::round(metresPerSecond * 36) / 10);
}

QString RunTexts::paceText(double metres, qint64 seconds)
{
    if (metres == 0 || seconds == 0)
        return timeText(0);
    const double metresPerSecond = metres / double(seconds);
    return timeText(std::llround(1000 / metresPerSecond));
}

QString RunTexts::calorieText(double metres, int weightKg)
{
    return QString::asprintf("%0.1f", std::round(metres / 1000 * weightKg * 1.036 * 10) / 10);
}
