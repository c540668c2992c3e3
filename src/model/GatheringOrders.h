#pragma once

#include <QString>

// Opens the gathering orders' hub; it receives no values.
struct GatheringOrders
{
    static inline const QString screenIdentifier = QStringLiteral("assembleVC");
};
