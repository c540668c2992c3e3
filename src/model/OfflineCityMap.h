#pragma once

#include <QString>

// Opens the map of one downloaded city, centred on it, with its update.
struct OfflineCityMap
{
    static inline const QString screenIdentifier = QStringLiteral("OfflineDemoMapViewController");

    int cityId = 0;
};
