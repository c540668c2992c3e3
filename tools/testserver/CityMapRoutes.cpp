/*
 * Serves package files and their catalogue entries to a FakeServer from state shared through a
 * shared_ptr. The constructor loads a folder into a map keyed by city id. install registers two
 * routes whose lambdas capture that pointer, so later setPackage and setBehaviour calls are seen
 * by the routes. The state also outlives this object for as long as the server keeps the routes.
 * Every access to the map or the behaviour takes the one mutex.
 */
#include "CityMapRoutes.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <algorithm>
#include <map>
#include <mutex>

namespace {

struct Package
{
    QByteArray bytes;
    QJsonObject entry;
};

// With bytesPerSecond set, the body is sent in pieces of this size.
constexpr int trickleStepBytes = 1024;

// For example city 7 whose entry has version 3 gives "/maps/7-3.rqmap"; an entry without a version
// gives version 0.
QString packagePath(int cityId, const QJsonObject &entry)
{
    return QStringLiteral("/maps/%1-%2.rqmap")
        .arg(cityId)
        .arg(entry.value(QLatin1String("version")).toInteger());
}

std::map<int, Package> readFolder(const QString &folder)
{
    std::map<int, Package> packages;
    // At most nine digits, so toInt below cannot overflow an int; names such as "cities.json" are
    // skipped.
    static const QRegularExpression entryName(QStringLiteral("^([0-9]{1,9})\\.json$"));
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        const QRegularExpressionMatch match = entryName.match(name);
        if (!match.hasMatch())
            continue;
        QFile entryFile(dir.filePath(name));
        QFile packageFile(dir.filePath(match.captured(1) + QStringLiteral(".rqmap")));
        // Both files must open; a .json without its .rqmap is logged and skipped.
        if (!entryFile.open(QIODevice::ReadOnly) || !packageFile.open(QIODevice::ReadOnly)) {
            qWarning().noquote() << "maps: no package beside" << entryFile.fileName();
            continue;
        }
        const QJsonDocument entry = QJsonDocument::fromJson(entryFile.readAll());
        if (!entry.isObject()) {
            qWarning().noquote() << "maps: not a catalogue entry:" << entryFile.fileName();
            continue;
        }
        // Different names with the same number, such as "7.json" and "07.json", share one key, and
        // the one read later replaces the other.
        packages[match.captured(1).toInt()] = {packageFile.readAll(), entry.object()};
    }
    return packages;
}

// Only "bytes=N-" is a resume; it is the one form a download client sends.
FakeServer::Reply packageReply(const QByteArray &bytes, const QByteArray &range,
                               const CityMapRoutes::Behaviour &behaviour)
{
    static const QRegularExpression resume(QStringLiteral("^bytes=([0-9]+)-$"));
    const qsizetype size = bytes.size();
    FakeServer::Reply reply{.contentType = QStringLiteral("application/octet-stream"), .body = bytes};
    // The header tells the client whether a resume is worth trying.
    reply.headers.emplaceBack("Accept-Ranges", behaviour.honourRanges ? "bytes" : "none");
    const QRegularExpressionMatch match = resume.match(QString::fromLatin1(range));
    // Without honourRanges the Range header is ignored and the whole package is sent.
    if (behaviour.honourRanges && match.hasMatch()) {
        bool fits = false;
        const qlonglong first = match.captured(1).toLongLong(&fits);
        if (!fits || first >= size) {
            reply.status = 416;
            reply.contentType.clear();
            reply.body.clear();
            reply.headers.emplaceBack("Content-Range", "bytes */" + QByteArray::number(size));
            return reply;
        }
        reply.status = 206;
        reply.body = bytes.mid(first);
        reply.headers.emplaceBack("Content-Range", "bytes " + QByteArray::number(first) + '-' +
                                                       QByteArray::number(size - 1) + '/' +
                                                       QByteArray::number(size));
    }
    // The cut counts from the start of the body sent, which after a resume is only the tail.
    reply.cutAfterBytes = behaviour.cutAfterBytes;
    if (behaviour.bytesPerSecond > 0) {
        reply.trickleBytes = trickleStepBytes;
        // For example 4096 bytes per second gives a 250 ms pause per 1024-byte step. Above
        // 1,024,000 bytes per second the division gives 0, and the pause is held at 1 ms.
        reply.trickleMs = std::max(1, trickleStepBytes * 1000 / behaviour.bytesPerSecond);
    }
    return reply;
}

} // namespace

struct CityMapRoutes::State
{
    // mutable so that the const cityIds can lock it.
    mutable std::mutex mutex;
    // Ordered by city id, which sets the catalogue order.
    std::map<int, Package> packages;
    Behaviour behaviour;
};

CityMapRoutes::CityMapRoutes(QString mapsFolder) : m_state(std::make_shared<State>())
{
    m_state->packages = readFolder(mapsFolder);
}

QString CityMapRoutes::defaultMapsDir()
{
    return QStringLiteral(RUNQUEST_MAPS_DIR);
}

void CityMapRoutes::install(FakeServer &server) const
{
    // Each entry is copied and given a url built from its own version, so the stored entry never
    // holds a url.
    server.route(QStringLiteral("GET"), QStringLiteral("/maps/catalogue"),
                 [state = m_state](const FakeServer::Request &) {
                     QJsonArray cities;
                     {
                         std::lock_guard lock(state->mutex);
                         for (const auto &[cityId, package] : state->packages) {
                             QJsonObject entry = package.entry;
                             entry.insert(QLatin1String("url"), packagePath(cityId, package.entry));
                             cities.append(entry);
                         }
                     }
                     return FakeServer::Reply{
                         .body =
                             QJsonDocument(QJsonObject{{"cities", cities}}).toJson(QJsonDocument::Compact)};
                 });
    server.route(
        QStringLiteral("GET"), QStringLiteral("/maps/*"),
        [state = m_state](const FakeServer::Request &request) {
            static const QRegularExpression packageName(
                QStringLiteral("^([0-9]{1,9})-([0-9]{1,9})\\.rqmap$"));
            const QRegularExpressionMatch match = packageName.match(request.pathSegments().value(2));
            std::unique_lock lock(state->mutex);
            const auto found =
                match.hasMatch() ? state->packages.find(match.captured(1).toInt()) : state->packages.end();
            // The name must rebuild exactly from the stored entry: "07-3.rqmap", or a version
            // other than the entry's, gives 404 even when the city exists.
            if (found == state->packages.end() ||
                packagePath(found->first, found->second.entry) != QLatin1String("/maps/") + match.captured(0))
                return FakeServer::Reply{.status = 404, .contentType = QString(), .body = "no such package"};
            // The bytes and behaviour are taken under the lock, and the lock is released before
            // the reply is built, so a setPackage from another thread cannot change this reply
            // midway.
            const QByteArray bytes = found->second.bytes;
            const Behaviour behaviour = state->behaviour;
            lock.unlock();
            return packageReply(bytes, request.header("Range"), behaviour);
        });
}

void CityMapRoutes::setBehaviour(const Behaviour &behaviour)
{
    std::lock_guard lock(m_state->mutex);
    m_state->behaviour = behaviour;
}

void CityMapRoutes::setPackage(int cityId, const QByteArray &bytes, const QJsonObject &entry)
{
    std::lock_guard lock(m_state->mutex);
    // Replaces both the bytes and the entry; the package's url then follows the new entry's
    // version.
    m_state->packages[cityId] = {bytes, entry};
}

QList<int> CityMapRoutes::cityIds() const
{
    std::lock_guard lock(m_state->mutex);
    QList<int> ids;
    for (const auto &entry : m_state->packages)
        ids.append(entry.first);
    return ids;
}
