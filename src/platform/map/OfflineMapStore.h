#pragma once

#include "platform/map/CityCatalogue.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace platform {

// The offline maps' folder and what the service keeps in it between launches:
//   *.rqmap                      packages dropped in by the user, imported at start-up
//   cities/<id>.rqmap            installed, verified packages: the only ones loaded and drawn
//   downloads/<id>-<version>.part  partial downloads, resumed by range
//   rejected/<file name>         dropped files that failed import, kept for the user, never read again
//   catalogue.json               the entries read from the last catalogue fetched (written anew, not as
//                                received), so a search works offline
//   state.json                   the cities in the service's order, what the user wants of each, the
//                                package each one downloads and how often its bytes were refused
// Both JSON files are replaced whole (QSaveFile); a damaged one is logged and read as empty: the installed
// packages are found again in cities/.
class OfflineMapStore
{
public:
    enum class Wish
    {
        None,     // nothing to download
        Download, // downloading or waiting to
        Paused,   // paused by the user; not resumed at launch
        Failed,   // gave up; resumed at launch unless its listing was refused too often (see
                  // OfflineMapService::kMaxRefusals)
    };

    struct City
    {
        int cityId = 0;
        QString cityName;
        Coordinate centre;
        Wish wish = Wish::None;
        // The newest version a new-version report was sent for, so it is sent once per version.
        int announcedVersion = 0;
        // The package being downloaded, as the catalogue listed it.
        std::optional<CityCatalogue::Entry> target;
        // How many times the target's bytes came whole but did not match it.
        int refusals = 0;

        friend bool operator==(const City &, const City &) = default;
    };

    explicit OfflineMapStore(QString folder);

    const QString &folder() const { return m_folder; }
    QString packagePath(int cityId) const;
    QString partialPath(int cityId, int version) const;
    // Every partial download of the city, whichever version.
    QStringList partialPaths(int cityId) const;
    // The files waiting in the import folder and the installed packages, by name.
    QStringList importFiles() const;
    QStringList installedFiles() const;
    // Moves a file into rejected/ under its own name (a number added when that is taken); false when it
    // could not be moved, and then it is removed so it is never read again.
    bool reject(const QString &path) const;
    // Makes the subfolders; false when the folder cannot be written.
    bool prepare() const;

    std::vector<City> loadState() const;
    // Whether a state was ever saved here: false at the first launch.
    bool hasState() const;
    bool saveState(const std::vector<City> &cities) const;
    // The saved catalogue document, cut one byte past CityCatalogue::kMaxBytes; empty when there is none.
    QByteArray loadCatalogue() const;
    bool saveCatalogue(const QByteArray &json) const;

private:
    QString subfolder(const char *name) const;

    QString m_folder;
};

} // namespace platform
