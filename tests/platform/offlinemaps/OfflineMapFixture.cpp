/*
 * Gives offline map tests a service started against the fake map server in a temporary folder,
 * keeps every state change the service reports, and builds or alters city packages and their
 * catalogue entries. SetUp installs the server's routes and makes a "maps" folder. useFolder may
 * switch to another folder before startService, which hands the folder, server address, retry
 * delays and first-launch packages to the service and waits for its catalogue. startService also
 * gives the reports object the same folder, so progress snapshots look where the service installs.
 */
#include "OfflineMapFixture.h"

#include "support/TestPaths.h"
#include "support/WaitUntil.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QtEndian>

using platform::OfflineMapService;

// Every report is kept. A progress report also snapshots the city's record ratio (-1 with no
// record), whether its file already sits under cities/, and whether the library holds it, so tests
// can see what was installed at each ratio.
void OfflineMapReports::offlineMapStateChanged(OfflineMapService *service, int type, int value)
{
    reports.emplace_back(type, value);
    if (type != int(platform::OfflineMapState::Progress))
        return;
    // For a progress report the value is the city id, used both for the record and for the file
    // name.
    const auto record = service->updateRecord(value);
    progress.push_back(
        {record ? record->ratio : -1,
         QFileInfo::exists(QDir(folder).filePath(QStringLiteral("cities/%1.rqmap").arg(value))),
         service->library().package(value) != nullptr});
}

bool OfflineMapReports::has(platform::OfflineMapState type, int value) const
{
    return std::find(reports.begin(), reports.end(), std::pair(int(type), value)) != reports.end();
}

void OfflineMapFixture::SetUp()
{
    ASSERT_TRUE(server.isListening());
    routes.install(server);
    useFolder(QStringLiteral("maps"));
}

void OfflineMapFixture::useFolder(const QString &name)
{
    mapsFolder = folder.filePath(name);
    ASSERT_TRUE(QDir().mkpath(mapsFolder));
}

std::unique_ptr<OfflineMapService> OfflineMapFixture::startService(std::vector<int> retryDelaysMs,
                                                                   int resumeUnreachableMs)
{
    OfflineMapService::Options options;
    options.folder = mapsFolder;
    options.serverBase = QUrl(server.baseUrl());
    options.retryDelaysMs = std::move(retryDelaysMs);
    options.idleTimeoutMs = 20000;
    options.resumeUnreachableMs = resumeUnreachableMs;
    options.firstLaunchPackages = firstLaunchPackages;
    reports.folder = options.folder;
    auto maps = std::make_unique<OfflineMapService>(std::move(options));
    maps->setObserver(&reports);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions returning
    // void; a service that never starts is still returned.
    EXPECT_TRUE(waitUntil([&] { return maps->isStarted() && !maps->catalogue().isEmpty(); }));
    return maps;
}

QString OfflineMapFixture::path(const QString &relative) const
{
    return QDir(mapsFolder).filePath(relative);
}

QList<QByteArray> OfflineMapFixture::packageRanges(int cityId) const
{
    QList<QByteArray> ranges;
    for (const FakeServer::Request &request : server.receivedRequests()) {
        // The prefix "/maps/<id>-" matches the city's package path for any version, e.g.
        // /maps/440300-1.rqmap.
        if (request.path.startsWith(QStringLiteral("/maps/%1-").arg(cityId)))
            ranges.append(request.header("Range"));
    }
    return ranges;
}

QByteArray OfflineMapFixture::builtPackage(int cityId)
{
    return readFile(QDir(RUNQUEST_MAPS_DIR).filePath(QStringLiteral("%1.rqmap").arg(cityId)));
}

QJsonObject OfflineMapFixture::builtEntry(int cityId)
{
    return QJsonDocument::fromJson(
               readFile(QDir(RUNQUEST_MAPS_DIR).filePath(QStringLiteral("%1.json").arg(cityId))))
        .object();
}

QByteArray OfflineMapFixture::restamped(QByteArray package, int version, int cityId)
{
    constexpr int trailer = 32;
    // The version is a little-endian 32-bit value at byte 16 and the city id one at byte 12; a
    // cityId of 0 keeps the package's own.
    qToLittleEndian<quint32>(quint32(version), package.data() + 16);
    if (cityId)
        qToLittleEndian<quint32>(quint32(cityId), package.data() + 12);
    // The last 32 bytes hold the SHA-256 of everything before them, so the digest is recomputed
    // after the edits and written over that trailer.
    const QByteArray sha =
        QCryptographicHash::hash(package.first(package.size() - trailer), QCryptographicHash::Sha256);
    package.replace(package.size() - trailer, trailer, sha);
    return package;
}

QJsonObject OfflineMapFixture::entryOf(const QByteArray &package, int version)
{
    // The city id is read back from byte 12, so a restamped package gets the entry of its new
    // city; size and sha256 cover the whole file, trailer included.
    QJsonObject entry = builtEntry(qFromLittleEndian<quint32>(package.constData() + 12));
    entry["version"] = version;
    entry["size"] = package.size();
    entry["sha256"] =
        QString::fromLatin1(QCryptographicHash::hash(package, QCryptographicHash::Sha256).toHex());
    return entry;
}

QByteArray OfflineMapFixture::readFile(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file yields an empty array rather than an error.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool OfflineMapFixture::writeFile(const QString &path, const QByteArray &bytes)
{
    // Parent folders are made first so paths like cities/440300.rqmap can be written into a fresh
    // folder; success needs every byte written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
