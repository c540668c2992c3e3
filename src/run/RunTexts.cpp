/*
 * Formats the run's numbers as text. Most of the functions round with std::round before
 * QString::number, so halves go away from zero, and paceText reuses timeText.
 */
#include "run/RunTexts.h"

#include <cmath>

QString RunTexts::distanceText(double metres)
{
    if (metres < 1000)
        return QString::number(int(std::round(metres))) + QLatin1Char('m');
    return QString::number(std::round(metres / 10) / 100, 'f', 2) + QStringLiteral("km");
}

QString RunTexts::speedText(double metresPerSecond)
{
    return QString::number(std::round(metresPerSecond * 10) / 10, 'f', 1) + QStringLiteral("m/s");
}

QString RunTexts::timeText(qint64 seconds)
{
    constexpr qint64 day = 24 * 3600;
    // Wraps into one day even for negative input: -1 gives ((-1 % 86400) + 86400) % 86400 = 86399,
    // which reads 23:59:59.
    const qint64 s = ((seconds % day) + day) % day;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString RunTexts::kilometresPerHourText(double metres, qint64 seconds)
{
    if (seconds == 0)
        return QStringLiteral("0.0km/h");
    const double metresPerSecond = metres / double(seconds);
    // Times 36 and then divided by 10 turns m/s into km/h with one decimal: 1000 m in 300 s is
    // 3.333 m/s, which rounds to 120 tenths and reads 12.0km/h.
    return QString::number(std::round(metresPerSecond * 36) / 10, 'f', 1) + QStringLiteral("km/h");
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
    return QString::number(std::round(metres / 1000 * weightKg * 1.036 * 10) / 10, 'f', 1);
}
