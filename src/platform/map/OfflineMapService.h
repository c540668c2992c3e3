#pragma once

#include "platform/http/UrlConnectionDelegate.h"
#include "platform/map/CityCatalogue.h"
#include "platform/map/CityDownload.h"
#include "platform/map/CityMapLibrary.h"
#include "platform/map/OfflineMapRecords.h"
#include "platform/map/OfflineMapStore.h"

#include <QObject>
#include <QStringList>
#include <QThreadPool>
#include <QUrl>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

class QTimer;

namespace platform {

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
// A download's target follows the catalogue as it is now: when the catalogue (saved, or fetched at launch)
// lists other bytes (checksum or size) or a newer version for the city, that entry becomes the target and
// the old target's partial file is deleted, never resumed into the new one. Bytes that come whole but do
// not match their listing are refused; a listing refused kMaxRefusals times is not fetched again, at this
// launch or a later one, until the catalogue lists something else for the city, and then the city
// downloads again by itself if the player had started it. At a launch, downloads resume once that launch's
// catalogue has come (or failed to), so that no bytes of a listing since changed are fetched.
//
// The work of a launch (the saved catalogue, state, installed packages, the first launch's packages,
// imports, resuming downloads, fetching the catalogue) is queued from the constructor, so none of it runs
// before the app's first frame. The catalogue, saved or fetched, is read on a worker thread: a long one takes
// more than a frame to read. A fetched catalogue larger than CityCatalogue::kMaxBytes is refused as it comes
// in, and only the entries read from it are saved. Reports go to the observer as OfflineMapState values; see
// OfflineMapObserver.
class OfflineMapService : public QObject, private UrlConnectionDelegate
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
    // Times the same listing's bytes are refused before the city waits for the catalogue to change: twice,
    // so that one transfer spoilt on the way does not stop the city.
    static constexpr int kMaxRefusals = 2;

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
    // false for a city the catalogue does not list, or whose listing was refused kMaxRefusals times. Before
    // the launch's work is done a start is taken as asked and made once the catalogue is known.
    bool start(int cityId);
    // False when nothing is downloading or waiting for that city (its turn, or the server after a failure).
    // The partial file stays.
    bool pause(int cityId);
    // Stops its download and deletes its partial files and package; false for a city the service lacks.
    bool remove(int cityId);
    // Downloads the catalogue's newer version beside the installed one; false when there is none or its
    // listing was refused kMaxRefusals times.
    bool update(int cityId);
    // The catalogue city (else an installed one) whose bounds hold the coordinate.
    std::optional<OfflineMapSearchRecord> cityAt(Coordinate coordinate) const;
    // The city of that name as searchCity finds it, else the installed city whose name is the same once both
    // are normalised; none for an unknown or empty name.
    std::optional<OfflineMapSearchRecord> cityNamed(const QString &name) const;

    const CityMapLibrary &library() const { return m_library; }
    // The launch's work is done (the catalogue may still be on its way).
    bool isStarted() const { return m_started; }
    const CityCatalogue &catalogue() const { return m_catalogue; }

signals:
    // The catalogue was read or fetched anew.
    void catalogueChanged();

private:
    using City = OfflineMapStore::City;

    struct ParsedCatalogue
    {
        CityCatalogue catalogue;
        QStringList skipped;
        // The entries read, as saved; only made for a fetched catalogue.
        QByteArray json;
    };

    void startUp();
    void finishStartUp(ParsedCatalogue &saved);
    void loadInstalled();
    void dropFirstLaunchPackages();
    void importDropped();
    // A path on the map server ("/maps/..."), whether or not the base ends in a slash.
    QUrl serverUrl(const QString &path) const;
    // Reads the bytes `read` returns on m_parser's thread; `done` gets the result on this one.
    void parseCatalogue(std::function<QByteArray()> read, bool fetched,
                        void (OfflineMapService::*done)(ParsedCatalogue &));
    void fetchCatalogue();
    void connectionReceivedResponse(UrlConnection *connection, const QUrl &url, int status) override;
    void connectionReceivedData(UrlConnection *connection, const QByteArray &data) override;
    void connectionFailed(UrlConnection *connection, const HttpError &error) override;
    void connectionFinished(UrlConnection *connection) override;
    void takeCatalogue(ParsedCatalogue &fetched);
    // The launch's catalogue came or will not: the downloads wanted resume, pending starts are made.
    void catalogueSettled();
    // Points the targets at the catalogue's entries; see the class comment.
    void followCatalogue();
    void announceNewVersions();
    void runPendingStarts();

    City *city(int cityId);
    const City *city(int cityId) const;
    City &cityFor(int cityId, const QString &name, Coordinate centre);
    OfflineMapUpdateRecord record(const City &city) const;
    bool isQueued(int cityId) const;
    int downloadingCity() const;
    // Its target's listing was refused kMaxRefusals times.
    static bool isHeld(const City &city);
    // The player wants its target downloaded.
    static bool isWanted(const City &city);

    // Makes the entry the city's target, deleting partial files that are not of its bytes.
    void setTarget(City &city, const CityCatalogue::Entry &target);
    void enqueue(City &city, const CityCatalogue::Entry &target);
    void downloadNext();
    void stopDownload();
    void downloadProgressed(qint64 bytes);
    void downloadSucceeded(std::shared_ptr<const CityPackage> package);
    void downloadFailed(const QString &reason, CityDownload::Failure failure);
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
    // The catalogue's transfer while it runs, with its status and the body so far.
    UrlConnection *m_catalogueConnection = nullptr;
    int m_catalogueStatus = 0;
    QByteArray m_catalogueBody;
    // Reads catalogues, one at a time; waited for when the service goes.
    QThreadPool m_parser;
    bool m_catalogueFetched = false;
    bool m_started = false;
};

} // namespace platform
