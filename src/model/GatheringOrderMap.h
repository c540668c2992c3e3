#pragma once

#include <QString>

// Opens the map of gathering orders; it receives no values.
struct GatheringOrderMap
{
    static inline const QString screenIdentifier = QStringLiteral("AssembleMapVC");
};
