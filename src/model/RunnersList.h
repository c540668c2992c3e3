#pragma once

#include <QString>

// Opens the list of runners nearby; it receives no values.
struct RunnersList
{
    static inline const QString screenIdentifier = QStringLiteral("runningFriendVC");
};
