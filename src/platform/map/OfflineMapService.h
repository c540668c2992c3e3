#pragma once

#include "platform/map/CityCatalogue.h"
#include "platform/map/CityMapLibrary.h"
#include "platform/map/OfflineMapRecords.h"
#include "platform/map/OfflineMapStore.h"

#include <QObject>
#include <QStringList>
#include <QUrl>

class QTimer;
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace platform {

class CityDownload;
class GeoNamesDirectory;
class OfflineMapObserver;

// The offline city maps of the whole app: the catalogue of the map server, the packages installed under the
// data folder (the library the map draws), their downloads and the packages the user drops into the folder.
// One per process, so downloads go on while screens come and go; everything runs on the main thread.
//
// Only verified packages are installed (size, SHA-256, a sound package of the listed city and version), and
// only installed ones are drawn. Downloads run one at a time in the order they were started, resume from
// their partial files, also after a restart, and give up after their retries. A newer version downloads
// beside the installed one, which stays drawn until the new one replaces it. Every action names its city by
// id, never by a position in a list.
//
// The work of a launch (state, installed packages, the first launch's packages, imports, resuming downloads,
// fetching the catalogue) is
// queued from the constructor, so none of it runs before the app's first frame. Reports go to the observer
// as OfflineMapState values; see OfflineMapObserver.
class OfflineMapService : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        QString folder;
        // The map server; the catalogue is "<serverBase>/maps/catalogue".
        QUrl serverBase;
        std::vector<int> retryDelaysMs{2000, 4000, 8000};
        int idleTimeoutMs = 60000;
        // A download that failed because the server could not be reached is tried again this long after,
        // and again after each such failure, for as long as the app runs.
        int resumeUnreachableMs = 30000;
        // Widens a search by name to the world's cities; may be null.
        GeoNamesDirectory *geoNames = nullptr;
        // Packages a new installation starts with: at the first launch (no state saved in the folder yet)
        // they are copied into the folder and imported as dropped ones are.
        QStringList firstLaunchPackages;
    };

    // A city found by libgeonames counts as a catalogue city within this distance of its centre.
    static constexpr double kSearchReachMetres = 50000;

    explicit OfflineMapService(Options options, QObject *parent = nullptr);
    ~OfflineMapService() override;

    // Not owned; nullptr clears it.
    void setObserver(OfflineMapObserver *observer) { m_observer = observer; }

    // In the service's order: the order cities were first started or imported.
    std::vector<OfflineMapUpdateRecord> allUpdateRecords() const;
    std::optional<OfflineMapUpdateRecord> updateRecord(int cityId) const;
    // Catalogue cities by a typed name: exactly their name, pinyin or initials (see
    // CityCatalogue::normalisedName); failing that, the world's cities whose name begins so, when a catalogue
    // city lies near one. Empty for an unknown or empty name.
    std::vector<OfflineMapSearchRecord> searchCity(const QString &name) const;

    // Starts or resumes the city's download. True when it runs, waits its turn or is already installed;
    // false for a city the catalogue does not list. Before the launch's work is done a start is taken as
    // asked and made once the catalogue is known.
    bool start(int cityId);
    // False when nothing is downloading or waiting for that city (its turn, or the server after a failure).
    // The partial file stays.
    bool pause(int cityId);
    // Stops its download and deletes its partial files and package; false for a city the service lacks.
    bool remove(int cityId);
    // Downloads the catalogue's newer version beside the installed one; false when there is none.
    bool update(int cityId);
    // The catalogue city (else an installed one) whose bounds hold the coordinate.
    std::optional<OfflineMapSearchRecord> cityAt(Coordinate coordinate) const;

    const CityMapLibrary &library() const { return m_library; }
    // The launch's work is done (the catalogue may still be on its way).
    bool isStarted() const { return m_started; }
    const CityCatalogue &catalogue() const { return m_catalogue; }

signals:
    // The catalogue was read or fetched anew.
    void catalogueChanged();

private:
    using City = OfflineMapStore::City;

    void startUp();
    void loadInstalled();
    void dropFirstLaunchPackages();
    void importDropped();
    // A path on the map server ("/maps/..."), whether or not the base ends in a slash.
    QUrl serverUrl(const QString &path) const;
    void fetchCatalogue();
    void takeCatalogue(const QByteArray &json);
    void announceNewVersions();
    void runPendingStarts();

    City *city(int cityId);
    const City *city(int cityId) const;
    City &cityFor(int cityId, const QString &name, Coordinate centre);
    OfflineMapUpdateRecord record(const City &city) const;
    bool isQueued(int cityId) const;
    int downloadingCity() const;

    void enqueue(City &city, const CityCatalogue::Entry &target);
    void downloadNext();
    void stopDownload();
    void downloadProgressed(qint64 bytes);
    void downloadSucceeded(std::shared_ptr<const CityPackage> package);
    void downloadFailed(const QString &reason, bool unreachable);
    void resumeUnreachable();
    int partialRatio(const City &city) const;
    void save();
    void notify(OfflineMapState state, int value);

    Options m_options;
    OfflineMapStore m_store;
    CityMapLibrary m_library;
    CityCatalogue m_catalogue;
    OfflineMapObserver *m_observer = nullptr;
    std::vector<City> m_cities;
    // Cities waiting for their download, in the order started.
    std::deque<int> m_queue;
    CityDownload *m_download = nullptr;
    // Progress of downloads of cities not installed, 0 to 99.
    std::map<int, int> m_ratios;
    // Downloads that failed on an unreachable server, resumed by m_resumeTimer unless paused or started
    // since.
    std::set<int> m_unreachable;
    QTimer *m_resumeTimer;
    // Starts asked before the launch's work was done.
    std::vector<int> m_pendingStarts;
    bool m_catalogueFetched = false;
    bool m_started = false;
};

} // namespace platform
