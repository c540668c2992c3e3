/*
 * Runs the offline maps on the main thread. The constructor only queues startUp, which reads the
 * saved catalogue on m_parser's worker; finishStartUp then loads state, installed packages and
 * imports, points targets at the catalogue, and only afterwards fetches the server's catalogue.
 * Each city is a store record in m_cities, while m_queue, m_download, m_ratios and m_unreachable
 * hold download work that is not saved; the queue and ratios are rebuilt from saved targets and
 * wishes at each launch. Public actions edit a city, then save and call downloadNext, which runs
 * at most one CityDownload; that download's signals feed back into the same records, and reports
 * leave only through notify.
 */
#include "platform/map/OfflineMapService.h"

#include "platform/http/HttpClient.h"
#include "platform/http/UrlConnection.h"
#include "platform/map/GeoNamesDirectory.h"
#include "platform/map/MapGeometry.h"
#include "platform/map/OfflineMapObserver.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <filesystem>

namespace platform {

namespace {

// Moves a file over another in one step, so the old package is drawn until the new one is in place.
bool replaceFile(const QString &from, const QString &to)
{
    // The error_code overload reports a failure as false instead of throwing, and
    // QFile::encodeName gives the file system the same bytes for a non-ASCII path that Qt's own
    // file calls would.
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(),
                            error);
    if (error)
        qWarning().noquote() << "offline maps: cannot move" << from << "to" << to + ":"
                             << QString::fromStdString(error.message());
    return !error;
}

void logSkipped(const QStringList &skipped)
{
    for (const QString &line : skipped)
        qWarning().noquote() << "offline maps: catalogue:" << line;
}

// Only version, size and checksum are compared: a listing whose name, centre or path alone changed
// still counts as the same bytes and keeps its partial file and refusal count.
bool sameBytes(const CityCatalogue::Entry &one, const CityCatalogue::Entry &other)
{
    return one.version == other.version && one.size == other.size && one.sha256 == other.sha256;
}

// An installed city as a search finds it.
OfflineMapSearchRecord installedRecord(const CityPackage &package)
{
    // The size is the package file's on disk, so a city the catalogue no longer lists still
    // reports one.
    return {int(package.cityId()), package.cityName(), package.centre(), package.fileSize()};
}

} // namespace

OfflineMapService::OfflineMapService(Options options, QObject *parent)
    : QObject(parent), m_options(std::move(options)), m_store(m_options.folder),
      m_resumeTimer(new QTimer(this))
{
    // With one thread, a fetched catalogue's parse cannot overlap the saved one's; tasks run one
    // after the other.
    m_parser.setMaxThreadCount(1);
    m_resumeTimer->setSingleShot(true);
    connect(m_resumeTimer, &QTimer::timeout, this, &OfflineMapService::resumeUnreachable);
    // Deferred to the event loop so the constructor returns at once. m_started stays false until
    // finishStartUp, so actions called in the meantime are held or refused, and save writes
    // nothing.
    QTimer::singleShot(0, this, &OfflineMapService::startUp);
}

OfflineMapService::~OfflineMapService()
{
    // A result still on its way is dropped with this object's posted events.
    m_parser.waitForDone();
    delete m_download;
}

void OfflineMapService::startUp()
{
    // The store is captured by value, so the worker reads from its own copy while the main thread
    // keeps m_store; false marks the bytes as saved rather than fetched.
    parseCatalogue([store = m_store] { return store.loadCatalogue(); }, false,
                   &OfflineMapService::finishStartUp);
}

void OfflineMapService::finishStartUp(ParsedCatalogue &saved)
{
    logSkipped(saved.skipped);
    m_catalogue = std::move(saved.catalogue);
    // Checked before prepare makes the folders: a folder with no saved state means the first
    // launch.
    const bool firstLaunch = !m_store.hasState();
    if (!m_store.prepare())
        qWarning().noquote() << "offline maps: cannot make the folders in" << m_store.folder();
    // State is loaded before the installed packages, so cityFor finds the saved records and adds
    // one only for a package that has none.
    m_cities = m_store.loadState();
    loadInstalled();
    if (firstLaunch)
        dropFirstLaunchPackages();
    importDropped();
    // A city kept for nothing (installed package and download both gone) is dropped.
    std::erase_if(m_cities,
                  [this](const City &city) { return !city.target && !m_library.package(city.cityId); });
    // m_started is still false here, so followCatalogue only retargets and deletes stale partial
    // files; queueing is left to catalogueSettled.
    followCatalogue();
    // Downloads resume once this launch's catalogue is known (catalogueSettled): it may list other bytes.
    for (const City &city : m_cities) {
        // Progress comes from the partial files, so the records show how far a download got before
        // any byte moves at this launch.
        if (city.target)
            m_ratios[city.cityId] = partialRatio(city);
    }
    // save writes nothing until m_started is set, so the cleanup above and the rest of the
    // launch's changes are written once, here.
    m_started = true;
    save();
    if (!m_catalogue.isEmpty())
        emit catalogueChanged();
    announceNewVersions();
    // Pending starts are tried against the saved catalogue now; those it cannot place stay pending
    // until catalogueSettled, because m_catalogueFetched is still false.
    runPendingStarts();
    downloadNext();
    fetchCatalogue();
}

void OfflineMapService::dropFirstLaunchPackages()
{
    for (const QString &path : m_options.firstLaunchPackages) {
        // Only the file name is kept, and the copy goes into the store's folder to be imported
        // like a dropped package; QFile::copy does not overwrite an existing file, and its failure
        // is only logged.
        const QString dropped = QDir(m_store.folder()).filePath(QFileInfo(path).fileName());
        if (!QFile::copy(path, dropped))
            qWarning().noquote() << "offline maps: the first launch's package" << path
                                 << "could not be copied";
    }
}

void OfflineMapService::loadInstalled()
{
    for (const QString &path : m_store.installedFiles()) {
        QString problem;
        std::shared_ptr<const CityPackage> package = CityPackage::fromFile(path, &problem);
        // A package must be stored under its own city id: a file named 12 that holds city 34 is
        // refused, so packagePath(id) and the library always name the same city.
        if (package && QFileInfo(path).completeBaseName() != QString::number(package->cityId()))
            problem = QStringLiteral("it holds city %1").arg(package->cityId());
        if (!problem.isEmpty() || !package) {
            qWarning().noquote() << "offline maps: installed" << path << "refused:" << problem;
            m_store.reject(path);
            continue;
        }
        m_library.insert(package);
        // cityFor keeps an existing saved record unchanged; only a package without a record gets a
        // new one, named and placed as the package says.
        cityFor(int(package->cityId()), package->cityName(), package->centre());
    }
}

void OfflineMapService::importDropped()
{
    const QStringList files = m_store.importFiles();
    if (files.isEmpty())
        return;
    // Counts every file found, before any of them is checked.
    notify(OfflineMapState::ImportFound, int(files.size()));
    int imported = 0;
    int refused = 0;
    for (const QString &path : files) {
        QString problem;
        std::shared_ptr<const CityPackage> package = CityPackage::fromFile(path, &problem);
        const CityMapLibrary::Package installed =
            package ? m_library.package(int(package->cityId())) : nullptr;
        // Only an older version is refused (for example 3 over an installed 5); an equal or newer
        // one replaces the installed file.
        if (package && installed && installed->version() > package->version()) {
            problem = QStringLiteral("version %1 is older than the installed %2")
                          .arg(package->version())
                          .arg(installed->version());
            package.reset();
        }
        // The zero is never used as a city: with no package the || stops before replaceFile is
        // called.
        const int cityId = package ? int(package->cityId()) : 0;
        if (!package || !replaceFile(path, m_store.packagePath(cityId))) {
            qWarning().noquote() << "offline maps: import of" << path << "refused:" << problem;
            m_store.reject(path);
            ++refused;
            continue;
        }
        m_library.insert(package);
        City &city = cityFor(cityId, package->cityName(), package->centre());
        // The package in hand makes its download pointless.
        if (downloadingCity() == cityId)
            stopDownload();
        std::erase(m_queue, cityId);
        for (const QString &partial : m_store.partialPaths(cityId))
            QFile::remove(partial);
        city.wish = OfflineMapStore::Wish::None;
        city.target.reset();
        city.refusals = 0;
        m_ratios.erase(cityId);
        ++imported;
    }
    save();
    if (refused > 0)
        notify(OfflineMapState::ImportFailed, refused);
    // Imported is sent even for zero imports, whereas ImportFailed is sent only when some file was
    // refused.
    notify(OfflineMapState::Imported, imported);
}

QUrl OfflineMapService::serverUrl(const QString &path) const
{
    QString base = m_options.serverBase.toString();
    // Trailing slashes are stripped, so a base ending in one or more slashes and one ending in
    // none give the same URL once joined to a path that starts with '/'.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + path);
}

void OfflineMapService::parseCatalogue(std::function<QByteArray()> read, bool fetched,
                                       void (OfflineMapService::*done)(ParsedCatalogue &))
{
    m_parser.start([this, read = std::move(read), fetched, done] {
        auto parsed = std::make_shared<ParsedCatalogue>();
        // No catalogue saved yet (a first launch) is nothing to refuse.
        const QByteArray json = read();
        // A fetched body goes through fromJson even when it is empty, so an empty answer from the
        // server is parsed and judged like any other body.
        if (fetched || !json.isEmpty())
            parsed->catalogue = CityCatalogue::fromJson(json, &parsed->skipped);
        if (fetched)
            parsed->json = parsed->catalogue.toJson();
        // The destructor waits for this task, so the service is still here to post to.
        QMetaObject::invokeMethod(
            this, [this, parsed, done] { (this->*done)(*parsed); }, Qt::QueuedConnection);
    });
}

void OfflineMapService::fetchCatalogue()
{
    // With no usable server base the launch's catalogue is settled at once, and downloads resume
    // against the saved one.
    if (!m_options.serverBase.isValid() || m_options.serverBase.isEmpty()) {
        catalogueSettled();
        return;
    }
    m_catalogueStatus = 0;
    m_catalogueBody.clear();
    // The stored pointer identifies this transfer: each delegate callback below ignores any
    // connection other than it.
    m_catalogueConnection = UrlConnection::start(this, serverUrl(QStringLiteral("/maps/catalogue")), this,
                                                 HttpClient::defaultTimeout, HttpClient::defaultDeadline);
}

void OfflineMapService::connectionReceivedResponse(UrlConnection *connection, const QUrl &, int status)
{
    // The status is only recorded here; connectionFinished judges it once the body has fully
    // arrived.
    if (connection == m_catalogueConnection)
        m_catalogueStatus = status;
}

void OfflineMapService::connectionReceivedData(UrlConnection *connection, const QByteArray &data)
{
    if (connection != m_catalogueConnection)
        return;
    // The limit is checked before appending, so the body never grows past kMaxBytes; one byte over
    // refuses the whole transfer.
    if (m_catalogueBody.size() + data.size() <= CityCatalogue::kMaxBytes) {
        m_catalogueBody.append(data);
        return;
    }
    qWarning().noquote() << "offline maps: catalogue refused: more than" << CityCatalogue::kMaxBytes
                         << "bytes; the saved one is kept";
    // Cleared before cancel, so any callback that arrives afterwards matches no connection; the
    // saved catalogue stays in force while catalogueSettled lets the downloads resume.
    m_catalogueConnection = nullptr;
    m_catalogueBody.clear();
    connection->cancel();
    catalogueSettled();
}

void OfflineMapService::connectionFailed(UrlConnection *connection, const HttpError &error)
{
    if (connection != m_catalogueConnection)
        return;
    qWarning().noquote() << "offline maps: no catalogue:" << error.message;
    m_catalogueConnection = nullptr;
    catalogueSettled();
}

void OfflineMapService::connectionFinished(UrlConnection *connection)
{
    if (connection != m_catalogueConnection)
        return;
    m_catalogueConnection = nullptr;
    // Any status outside 200 to 299, including 0 when no response came at all, keeps the saved
    // catalogue.
    if (m_catalogueStatus < 200 || m_catalogueStatus > 299) {
        qWarning().noquote() << "offline maps: no catalogue: the server answered" << m_catalogueStatus;
        catalogueSettled();
        return;
    }
    // std::exchange moves the body into the lambda and leaves m_catalogueBody empty for the next
    // fetch.
    parseCatalogue([body = std::exchange(m_catalogueBody, {})] { return body; }, true,
                   &OfflineMapService::takeCatalogue);
}

void OfflineMapService::takeCatalogue(ParsedCatalogue &fetched)
{
    logSkipped(fetched.skipped);
    // A catalogue is taken when nothing was skipped (even an empty one, which clears the
    // catalogue) or when some entry was read. For example, 3 of 3 entries skipped keeps the old
    // catalogue, but 1 of 3 skipped replaces it with the other 2.
    if (fetched.skipped.isEmpty() || !fetched.catalogue.isEmpty()) {
        m_catalogue = std::move(fetched.catalogue);
        m_store.saveCatalogue(fetched.json);
        emit catalogueChanged();
        followCatalogue();
        announceNewVersions();
    }
    // Reached on every path, so the downloads resume whether or not the catalogue changed.
    catalogueSettled();
}

void OfflineMapService::catalogueSettled()
{
    // From now on runPendingStarts drops starts it cannot place, and pause no longer treats wanted
    // cities as waiting for the catalogue.
    m_catalogueFetched = true;
    for (City &city : m_cities) {
        // Failed counts as wanted, so a download that gave up at the last launch tries again.
        // Cities held by refusals, or already running or queued, are skipped, and enqueue keeps a
        // partial file of the same bytes so the download resumes.
        if (isWanted(city) && !isHeld(city) && downloadingCity() != city.cityId && !isQueued(city.cityId))
            enqueue(city, *city.target);
    }
    save();
    runPendingStarts();
    downloadNext();
}

void OfflineMapService::followCatalogue()
{
    bool changed = false;
    for (City &city : m_cities) {
        const CityCatalogue::Entry *listed = m_catalogue.entry(city.cityId);
        // Skipped when the city has no target, is not listed, is listed older than its target, or
        // is listed with the same bytes. A target of version 4 is moved by a listing of 4 with
        // another checksum, or by a listing of 5.
        if (!city.target || !listed || listed->version < city.target->version ||
            sameBytes(*listed, *city.target))
            continue;
        qInfo().noquote() << "offline maps: city" << city.cityId << "now downloads version" << listed->version
                          << "as listed now";
        // The running download is fetching the old bytes, so it is stopped before setTarget
        // deletes its partial file.
        if (downloadingCity() == city.cityId)
            stopDownload();
        setTarget(city, *listed);
        if (!m_library.package(city.cityId))
            m_ratios[city.cityId] = partialRatio(city);
        // Before the launch's work is done, that work queues the downloads.
        if (m_started && isWanted(city) && !isQueued(city.cityId)) {
            city.wish = OfflineMapStore::Wish::Download;
            m_queue.push_back(city.cityId);
        }
        changed = true;
    }
    // During the launch, finishStartUp saves and starts the downloads itself; only catalogue
    // changes after the launch save and start them here.
    if (!changed || !m_started)
        return;
    save();
    downloadNext();
}

void OfflineMapService::announceNewVersions()
{
    std::vector<int> announced;
    for (City &city : m_cities) {
        const CityCatalogue::Entry *entry = m_catalogue.entry(city.cityId);
        const CityMapLibrary::Package installed = m_library.package(city.cityId);
        // Each newer version is announced once. Because announcedVersion is saved, a listed
        // version 6 is not announced again at later launches until a 7 appears.
        if (!entry || !installed || entry->version <= int(installed->version()) ||
            entry->version <= city.announcedVersion)
            continue;
        city.announcedVersion = entry->version;
        announced.push_back(city.cityId);
    }
    if (announced.empty())
        return;
    // Saved before the reports go out, so an observer reading the state sees the announced
    // versions.
    save();
    for (int cityId : announced)
        notify(OfflineMapState::NewVersion, cityId);
}

void OfflineMapService::runPendingStarts()
{
    if (!m_started)
        return;
    // Swapped out first because the loop pushes ids back onto m_pendingStarts while it walks them.
    std::vector<int> pending = std::exchange(m_pendingStarts, {});
    for (int cityId : pending) {
        // A city the catalogue may yet list waits for the catalogue.
        if (!start(cityId) && !m_catalogueFetched)
            m_pendingStarts.push_back(cityId);
    }
}

std::vector<OfflineMapUpdateRecord> OfflineMapService::allUpdateRecords() const
{
    std::vector<OfflineMapUpdateRecord> records;
    records.reserve(m_cities.size());
    // The records follow m_cities, which cityFor only ever appends to.
    for (const City &city : m_cities)
        records.push_back(record(city));
    return records;
}

std::optional<OfflineMapUpdateRecord> OfflineMapService::updateRecord(int cityId) const
{
    const City *found = city(cityId);
    return found ? std::optional(record(*found)) : std::nullopt;
}

std::vector<OfflineMapSearchRecord> OfflineMapService::searchCity(const QString &name) const
{
    const QString wanted = CityCatalogue::normalisedName(name);
    if (wanted.isEmpty())
        return {};
    std::vector<const CityCatalogue::Entry *> found = m_catalogue.entriesNamed(wanted);
    // libgeonames matches by prefix; asked only when nothing matched exactly, so that "sh", Shanghai's
    // initials, does not also find Shenzhen.
    if (found.empty() && m_options.geoNames) {
        // Each place is compared with every catalogue entry; an entry that lies near several
        // places is added once, where it was first found.
        for (const GeoNamesCity &place : m_options.geoNames->query(wanted)) {
            for (const CityCatalogue::Entry &entry : m_catalogue.entries()) {
                if (std::find(found.begin(), found.end(), &entry) == found.end() &&
                    MapGeometry::metresBetweenCoordinates(place.coordinate, entry.centre) <=
                        kSearchReachMetres)
                    found.push_back(&entry);
            }
        }
    }
    std::vector<OfflineMapSearchRecord> records;
    for (const CityCatalogue::Entry *entry : found)
        records.push_back({entry->cityId, entry->cityName, entry->centre, entry->size});
    return records;
}

bool OfflineMapService::start(int cityId)
{
    // Before the launch every start is accepted; true promises nothing yet, and runPendingStarts
    // tries the city later.
    if (!m_started) {
        m_pendingStarts.push_back(cityId);
        return true;
    }
    // A city already running or waiting succeeds without changing its place in the queue.
    if (downloadingCity() == cityId || isQueued(cityId))
        return true;
    City *known = city(cityId);
    const CityCatalogue::Entry *listed = m_catalogue.entry(cityId);
    const CityMapLibrary::Package installed = m_library.package(cityId);
    // A city with a target resumes it even when installed, as for an update; only one held by
    // refusals is refused.
    if (known && known->target) {
        if (isHeld(*known))
            return false;
        enqueue(*known, *known->target);
    } else if (installed) {
        return true;
    } else if (listed) {
        // A listed city gets a record, or keeps its own, and joins the back of the queue; a city
        // that is neither known nor listed returns false without saving.
        enqueue(cityFor(cityId, listed->cityName, listed->centre), *listed);
    } else {
        return false;
    }
    save();
    downloadNext();
    return true;
}

bool OfflineMapService::pause(int cityId)
{
    const City *known = city(cityId);
    // Wanted but waiting for the launch's catalogue before it resumes.
    const bool awaitingCatalogue = !m_catalogueFetched && known && isWanted(*known);
    if (downloadingCity() == cityId)
        stopDownload();
    else if (!isQueued(cityId) && !m_unreachable.contains(cityId) && !awaitingCatalogue)
        return false;
    std::erase(m_queue, cityId);
    m_unreachable.erase(cityId);
    // Paused is a saved wish that isWanted rejects, so catalogueSettled and resumeUnreachable
    // leave the city alone, at this launch and later ones.
    city(cityId)->wish = OfflineMapStore::Wish::Paused;
    save();
    downloadNext();
    return true;
}

bool OfflineMapService::remove(int cityId)
{
    if (!city(cityId))
        return false;
    if (downloadingCity() == cityId)
        stopDownload();
    std::erase(m_queue, cityId);
    // Everything of the city goes: partial files, package, library entry, progress and record. An
    // id left in m_unreachable does no harm, because resumeUnreachable skips cities it no longer
    // finds.
    for (const QString &partial : m_store.partialPaths(cityId))
        QFile::remove(partial);
    QFile::remove(m_store.packagePath(cityId));
    m_library.remove(cityId);
    m_ratios.erase(cityId);
    std::erase_if(m_cities, [cityId](const City &city) { return city.cityId == cityId; });
    save();
    downloadNext();
    return true;
}

bool OfflineMapService::update(int cityId)
{
    const CityMapLibrary::Package installed = m_library.package(cityId);
    const CityCatalogue::Entry *listed = m_catalogue.entry(cityId);
    // Needs an installed package and a strictly newer listing: installed 5 with listed 5 gives
    // false, while listed 6 goes on.
    if (!m_started || !installed || !listed || listed->version <= int(installed->version()))
        return false;
    City &known = cityFor(cityId, listed->cityName, listed->centre);
    // Only the version is compared; setTarget itself deals with a listing whose bytes changed.
    const bool sameTarget = known.target && known.target->version == listed->version;
    if (sameTarget && isHeld(known))
        return false;
    if (sameTarget && (downloadingCity() == cityId || isQueued(cityId)))
        return true;
    // A download toward an older target is stopped and taken out of the queue, and the newer
    // listing joins at the back of the queue.
    if (downloadingCity() == cityId)
        stopDownload();
    std::erase(m_queue, cityId);
    enqueue(known, *listed);
    save();
    downloadNext();
    return true;
}

std::optional<OfflineMapSearchRecord> OfflineMapService::cityAt(Coordinate coordinate) const
{
    // The catalogue is searched first; installed packages are the fallback for cities it does not
    // list.
    if (const CityCatalogue::Entry *entry = m_catalogue.entryAt(coordinate))
        return OfflineMapSearchRecord{entry->cityId, entry->cityName, entry->centre, entry->size};
    for (const CityMapLibrary::Package &package : m_library.packages()) {
        if (package->bounds().contains(coordinate))
            return installedRecord(*package);
    }
    return std::nullopt;
}

std::optional<OfflineMapSearchRecord> OfflineMapService::cityNamed(const QString &name) const
{
    const std::vector<OfflineMapSearchRecord> found = searchCity(name);
    if (!found.empty())
        return found.front();
    const QString wanted = CityCatalogue::normalisedName(name);
    if (wanted.isEmpty())
        return std::nullopt;
    for (const CityMapLibrary::Package &package : m_library.packages()) {
        if (CityCatalogue::normalisedName(package->cityName()) == wanted)
            return installedRecord(*package);
    }
    return std::nullopt;
}

OfflineMapService::City *OfflineMapService::city(int cityId)
{
    // The pointer points into m_cities and is invalid after any push_back or erase on it, so it
    // must be used before m_cities changes.
    auto found = std::find_if(m_cities.begin(), m_cities.end(),
                              [cityId](const City &city) { return city.cityId == cityId; });
    return found == m_cities.end() ? nullptr : &*found;
}

const OfflineMapService::City *OfflineMapService::city(int cityId) const
{
    // The const_cast only reuses the lookup; nothing is changed through it.
    return const_cast<OfflineMapService *>(this)->city(cityId);
}

OfflineMapService::City &OfflineMapService::cityFor(int cityId, const QString &name, Coordinate centre)
{
    if (City *known = city(cityId))
        return *known;
    City added;
    added.cityId = cityId;
    added.cityName = name;
    added.centre = centre;
    m_cities.push_back(added);
    return m_cities.back();
}

OfflineMapUpdateRecord OfflineMapService::record(const City &city) const
{
    using Status = OfflineMapUpdateRecord::Status;
    OfflineMapUpdateRecord record;
    record.cityId = city.cityId;
    record.cityName = city.cityName;
    record.centre = city.centre;
    const CityMapLibrary::Package installed = m_library.package(city.cityId);
    if (installed) {
        const CityCatalogue::Entry *listed = m_catalogue.entry(city.cityId);
        record.ratio = 100;
        // While an update downloads, the record still shows 100 and the installed version, with
        // update set.
        record.update = listed && listed->version > int(installed->version());
        record.version = int(installed->version());
        record.size = installed->fileSize();
    } else {
        const auto ratio = m_ratios.find(city.cityId);
        record.ratio = ratio == m_ratios.end() ? 0 : ratio->second;
        record.version = city.target ? city.target->version : 0;
        record.size = city.target ? city.target->size : 0;
    }
    // What its download does; Installed once there is none.
    if (downloadingCity() == city.cityId)
        record.status = Status::Downloading;
    else if (isQueued(city.cityId))
        record.status = Status::Waiting;
    else if (city.wish == OfflineMapStore::Wish::Paused)
        record.status = Status::Paused;
    else if (city.wish == OfflineMapStore::Wish::Failed)
        record.status = Status::Failed;
    else
        record.status = installed ? Status::Installed : Status::Waiting;
    return record;
}

bool OfflineMapService::isQueued(int cityId) const
{
    return std::find(m_queue.begin(), m_queue.end(), cityId) != m_queue.end();
}

int OfflineMapService::downloadingCity() const
{
    return m_download ? m_download->target().cityId : 0;
}

bool OfflineMapService::isHeld(const City &city)
{
    // A city is held only while it has a target; setTarget resets the count when new bytes are
    // listed.
    return city.target && city.refusals >= kMaxRefusals;
}

bool OfflineMapService::isWanted(const City &city)
{
    // Paused and None are not wanted, while Failed is, so a failed download is retried at the next
    // launch or by the timer.
    return city.target &&
           (city.wish == OfflineMapStore::Wish::Download || city.wish == OfflineMapStore::Wish::Failed);
}

void OfflineMapService::setTarget(City &city, const CityCatalogue::Entry &target)
{
    // A partial of other bytes is of no use to this target, even one of the same version.
    const bool otherListing = city.target && !sameBytes(*city.target, target);
    const QString partialPath = m_store.partialPath(city.cityId, target.version);
    for (const QString &partial : m_store.partialPaths(city.cityId)) {
        // When the bytes are the same, only the partial file of the new target's version is kept.
        // Retargeting from version 4 to the same version-4 listing keeps its partial, whereas
        // moving from 4 to 5, or to other bytes of 4, deletes it.
        if (otherListing || partial != partialPath)
            QFile::remove(partial);
    }
    // The same listing keeps its refusal count, so a held city stays held even when it is queued
    // again.
    if (!city.target || otherListing)
        city.refusals = 0;
    city.target = target;
}

void OfflineMapService::enqueue(City &city, const CityCatalogue::Entry &target)
{
    setTarget(city, target);
    city.wish = OfflineMapStore::Wish::Download;
    if (!m_library.package(city.cityId))
        m_ratios[city.cityId] = partialRatio(city);
    m_queue.push_back(city.cityId);
}

void OfflineMapService::downloadNext()
{
    // At most one download runs at a time, and none runs before the launch's work is done.
    if (m_download || m_queue.empty() || !m_started)
        return;
    const int cityId = m_queue.front();
    m_queue.pop_front();
    const City *next = city(cityId);
    // Cities are given a target before they are pushed onto the queue, and the download writes
    // into the partial file named for that target's version.
    m_download = new CityDownload(*next->target, serverUrl(next->target->path),
                                  m_store.partialPath(cityId, next->target->version),
                                  {m_options.retryDelaysMs, m_options.idleTimeoutMs}, this);
    connect(m_download, &CityDownload::progressed, this, &OfflineMapService::downloadProgressed);
    connect(m_download, &CityDownload::succeeded, this, &OfflineMapService::downloadSucceeded);
    connect(m_download, &CityDownload::failed, this, &OfflineMapService::downloadFailed);
    m_download->start();
}

void OfflineMapService::stopDownload()
{
    if (!m_download)
        return;
    CityDownload *download = std::exchange(m_download, nullptr);
    // m_download is already null, so downloadingCity reports no download; disconnecting means no
    // late signal reaches the service for a download it no longer tracks.
    download->cancel();
    download->disconnect(this);
    // Perhaps inside one of its own signals: deleted once that has returned.
    download->deleteLater();
}

void OfflineMapService::downloadProgressed(qint64 bytes)
{
    const CityCatalogue::Entry &target = m_download->target();
    // An installed city shows its package until the new version replaces it.
    if (m_library.package(target.cityId))
        return;
    // Capped at 99 so that 100 stays for installed packages; 512 of 1024 bytes gives 50. Only a
    // change of a whole percent is reported.
    const int ratio = int(std::min<qint64>(99, bytes * 100 / target.size));
    if (m_ratios[target.cityId] == ratio)
        return;
    m_ratios[target.cityId] = ratio;
    notify(OfflineMapState::Progress, target.cityId);
}

void OfflineMapService::downloadSucceeded(std::shared_ptr<const CityPackage> package)
{
    // stopDownload clears m_download, so the city and the partial path are read from it first.
    const int cityId = m_download->target().cityId;
    const QString partial = m_download->partialPath();
    stopDownload();
    City *done = city(cityId);
    // If the move fails, the library is left as it was, and the city is marked Failed and
    // reported.
    if (!replaceFile(partial, m_store.packagePath(cityId))) {
        done->wish = OfflineMapStore::Wish::Failed;
        save();
        downloadNext();
        notify(OfflineMapState::DownloadFailed, cityId);
        return;
    }
    m_library.insert(package);
    done->cityName = package->cityName();
    done->centre = package->centre();
    done->wish = OfflineMapStore::Wish::None;
    done->target.reset();
    done->refusals = 0;
    m_ratios.erase(cityId);
    save();
    downloadNext();
    // The record now reads 100 and Installed; Progress with the city id tells the observer so.
    notify(OfflineMapState::Progress, cityId);
}

void OfflineMapService::downloadFailed(const QString &reason, CityDownload::Failure failure)
{
    const int cityId = m_download->target().cityId;
    // QTimer::start restarts a running timer, so every unreachable city resumes together, one
    // delay after the last such failure.
    if (failure == CityDownload::Failure::Unreachable) {
        m_unreachable.insert(cityId);
        m_resumeTimer->start(std::max(0, m_options.resumeUnreachableMs));
    }
    qWarning().noquote() << "offline maps: download of city" << cityId << "failed:" << reason;
    stopDownload();
    City *failed = city(cityId);
    failed->wish = OfflineMapStore::Wish::Failed;
    // Only Refused counts toward kMaxRefusals, so network failures never hold a city; a second
    // refusal makes 2 of 2, and the city is held.
    if (failure == CityDownload::Failure::Refused && ++failed->refusals >= kMaxRefusals)
        qWarning().noquote()
            << "offline maps: city" << cityId << "refused" << failed->refusals
            << "times as listed; not fetched again until the catalogue lists another package";
    if (!m_library.package(cityId))
        m_ratios[cityId] = partialRatio(*failed);
    save();
    downloadNext();
    notify(OfflineMapState::DownloadFailed, cityId);
}

void OfflineMapService::resumeUnreachable()
{
    // Swapped out so the set is already empty before any city is queued again.
    for (int cityId : std::exchange(m_unreachable, {})) {
        City *failed = city(cityId);
        // Paused, removed or started again since: the player's choice stands.
        if (failed && failed->target && failed->wish == OfflineMapStore::Wish::Failed &&
            downloadingCity() != cityId && !isQueued(cityId))
            enqueue(*failed, *failed->target);
    }
    save();
    downloadNext();
}

int OfflineMapService::partialRatio(const City &city) const
{
    if (!city.target)
        return 0;
    const qint64 bytes = QFileInfo(m_store.partialPath(city.cityId, city.target->version)).size();
    // A missing partial file has size 0 and gives 0. For example, 3 MB of a 4 MB listing gives 75,
    // and a whole file still shows 99.
    return int(std::clamp<qint64>(bytes * 100 / city.target->size, 0, 99));
}

void OfflineMapService::save()
{
    // Before the launch's work is done nothing is written, so the state loaded at launch is not
    // overwritten half-built.
    if (m_started)
        m_store.saveState(m_cities);
}

void OfflineMapService::notify(OfflineMapState state, int value)
{
    // The observer may be unset, in which case the report is dropped.
    if (m_observer)
        m_observer->offlineMapStateChanged(this, int(state), value);
}

} // namespace platform
