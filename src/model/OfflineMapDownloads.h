#pragma once

#include <QString>

// Opens the download list with its simulated downloads, which receives no values.
struct OfflineMapDownloads
{
    static inline const QString screenIdentifier = QStringLiteral("DownloadOfflineMapViewController");
};
