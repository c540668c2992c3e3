#pragma once

#include <QString>

// Opens the offline city maps screen, which receives no values.
struct OfflineCityMaps
{
    static inline const QString screenIdentifier = QStringLiteral("OfflineMapViewController");
};
