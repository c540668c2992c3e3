#pragma once

#include "platform/map/Coordinate.h"

#include <QString>

namespace platform {

// The kinds of report an OfflineMapObserver hears, with what their value means.
enum class OfflineMapState : int
{
    Progress = 0,       // value: the city id whose ratio changed
    ImportFound = 1,    // value: the number of packages found in the import folder (sent only when ≥ 1)
    ImportFailed = 3,   // value: the number of them refused (sent only when ≥ 1)
    NewVersion = 4,     // value: the city id the catalogue lists a newer version of
    Imported = 5,       // value: the number of packages imported
    DownloadFailed = 6, // value: the city id whose download gave up
};

// One city the service keeps: downloading, waiting, paused, failed or installed.
struct OfflineMapUpdateRecord
{
    enum class Status
    {
        Waiting,
        Downloading,
        Paused,
        Failed,
        Installed
    };

    int cityId = 0;
    QString cityName;
    // 0 to 100; 100 only for an installed, verified package (also while a newer version downloads).
    int ratio = 0;
    // The catalogue lists a newer version than the installed one.
    bool update = false;
    Coordinate centre;
    Status status = Status::Waiting;
    // The installed version, or the one downloading when none is installed, and its size in bytes.
    int version = 0;
    qint64 size = 0;

    friend bool operator==(const OfflineMapUpdateRecord &, const OfflineMapUpdateRecord &) = default;
};

// A city of the catalogue that a search found.
struct OfflineMapSearchRecord
{
    int cityId = 0;
    QString cityName;
    Coordinate centre;
    qint64 size = 0;

    friend bool operator==(const OfflineMapSearchRecord &, const OfflineMapSearchRecord &) = default;
};

} // namespace platform
