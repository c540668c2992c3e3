/*
 * Keeps the offline maps' folder on disk: the paths of installed packages, partial downloads and
 * rejected files, and the two JSON documents that outlast a launch. Every path is built from
 * m_folder through subfolder(). prepare() makes the three subfolders, and both save methods call
 * it before writing. saveState writes City records in the order given, and loadState reads them
 * back in that order, dropping any record readCity refuses and any repeated cityId. Both documents
 * go through writeWhole, so the file on disk is either the old one or the new one whole.
 */
#include "platform/map/OfflineMapStore.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <array>
#include <cmath>

namespace platform {

namespace {

// The one table both directions of the Wish mapping read, so a name saveState writes is a name
// loadState accepts; a Wish with no row here is saved as an empty name, and its city is then
// dropped on load.
constexpr std::array<std::pair<OfflineMapStore::Wish, const char *>, 4> wishNames{{
    {OfflineMapStore::Wish::None, "none"},
    {OfflineMapStore::Wish::Download, "download"},
    {OfflineMapStore::Wish::Paused, "paused"},
    {OfflineMapStore::Wish::Failed, "failed"},
}};

QString wishName(OfflineMapStore::Wish wish)
{
    for (const auto &[value, name] : wishNames) {
        if (value == wish)
            return QLatin1String(name);
    }
    return {};
}

std::optional<OfflineMapStore::Wish> wishNamed(const QString &text)
{
    for (const auto &[value, name] : wishNames) {
        if (text == QLatin1String(name))
            return value;
    }
    return std::nullopt;
}

// QSaveFile writes to a temporary file and renames it over path only on commit(); if any step
// fails, the temporary file is discarded when it goes out of scope and the old file stays.
bool writeWhole(const QString &path, const QByteArray &content)
{
    QSaveFile file(path);
    // flush() before commit(): commit does not report data that failed to reach the disk.
    if (file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.flush() &&
        file.commit())
        return true;
    qWarning().noquote() << "offline maps: cannot write" << path + ":" << file.errorString();
    return false;
}

// Turns one entry of state.json back into a City, or nothing when a part would not make a usable
// record: a cityId that is not a whole number in 1..kMaxCityId (2.5, 0, or a string, which reads
// as 0), an invalid centre, a wish that is missing or not in wishNames, or a target that does not
// parse or names another city.
std::optional<OfflineMapStore::City> readCity(const QJsonValue &value)
{
    const QJsonObject object = value.toObject();
    OfflineMapStore::City city;
    // Read as a double and checked before the cast, so a value like 1e12 or 2.5 is refused before
    // int() could turn it into some other id.
    const double cityId = object.value(QLatin1String("cityId")).toDouble();
    if (!(cityId >= 1 && cityId <= CityCatalogue::kMaxCityId && std::trunc(cityId) == cityId))
        return std::nullopt;
    city.cityId = int(cityId);
    city.cityName = object.value(QLatin1String("cityName")).toString();
    const QJsonObject centre = object.value(QLatin1String("centre")).toObject();
    city.centre = {centre.value(QLatin1String("lat")).toDouble(),
                   centre.value(QLatin1String("lng")).toDouble()};
    if (!city.centre.isValid())
        return std::nullopt;
    const auto wish = wishNamed(object.value(QLatin1String("wish")).toString());
    if (!wish)
        return std::nullopt;
    city.wish = *wish;
    // Negative counts are clamped to 0, and a missing key also reads as 0.
    city.announcedVersion = std::max(0, object.value(QLatin1String("announcedVersion")).toInt());
    city.refusals = std::max(0, object.value(QLatin1String("refusals")).toInt());
    const QJsonValue target = object.value(QLatin1String("target"));
    // A missing or null target means the city has no package in hand; any other value must parse
    // as a catalogue entry for this same city.
    if (!target.isUndefined() && !target.isNull()) {
        city.target = CityCatalogue::entryFromJson(target);
        if (!city.target || city.target->cityId != city.cityId)
            return std::nullopt;
    }
    return city;
}

} // namespace

OfflineMapStore::OfflineMapStore(QString folder) : m_folder(std::move(folder)) {}

QString OfflineMapStore::packagePath(int cityId) const
{
    return QDir(subfolder("cities")).filePath(QStringLiteral("%1.rqmap").arg(cityId));
}

QString OfflineMapStore::partialPath(int cityId, int version) const
{
    return QDir(subfolder("downloads")).filePath(QStringLiteral("%1-%2.part").arg(cityId).arg(version));
}

// The dash anchors the id: for city 1 the pattern "1-*.part" matches 1-3.part but not 11-3.part.
QStringList OfflineMapStore::partialPaths(int cityId) const
{
    const QDir downloads(subfolder("downloads"));
    QStringList paths;
    for (const QString &name : downloads.entryList({QStringLiteral("%1-*.part").arg(cityId)}, QDir::Files))
        paths.append(downloads.filePath(name));
    return paths;
}

QStringList OfflineMapStore::importFiles() const
{
    const QDir folder(m_folder);
    QStringList paths;
    // Only the top folder's own *.rqmap files, sorted by name, so the list comes in a fixed order;
    // the subfolders are not searched.
    for (const QString &name : folder.entryList({QStringLiteral("*.rqmap")}, QDir::Files, QDir::Name))
        paths.append(folder.filePath(name));
    return paths;
}

QStringList OfflineMapStore::installedFiles() const
{
    const QDir cities(subfolder("cities"));
    QStringList paths;
    for (const QString &name : cities.entryList({QStringLiteral("*.rqmap")}, QDir::Files, QDir::Name))
        paths.append(cities.filePath(name));
    return paths;
}

bool OfflineMapStore::reject(const QString &path) const
{
    const QFileInfo file(path);
    const QDir rejected(subfolder("rejected"));
    QString target = rejected.filePath(file.fileName());
    // Tries numbered names from 2 up until one is free: 10.rqmap, then 10-2.rqmap, then
    // 10-3.rqmap; completeBaseName keeps inner dots, so a.b.rqmap becomes a.b-2.rqmap.
    for (int number = 2; QFileInfo::exists(target); ++number)
        target = rejected.filePath(
            QStringLiteral("%1-%2.%3").arg(file.completeBaseName()).arg(number).arg(file.suffix()));
    if (QFile::rename(path, target))
        return true;
    // The file is removed when the move fails, so importFiles() cannot list it again; false tells
    // the caller it is gone rather than kept.
    qWarning().noquote() << "offline maps: cannot move" << path << "to" << target << "; removed instead";
    QFile::remove(path);
    return false;
}

bool OfflineMapStore::prepare() const
{
    QDir folder;
    // mkpath returns true for a folder that already exists, so this can run before every write; &&
    // stops at the first folder that cannot be made.
    return folder.mkpath(subfolder("cities")) && folder.mkpath(subfolder("downloads")) &&
           folder.mkpath(subfolder("rejected"));
}

bool OfflineMapStore::hasState() const
{
    return QFile::exists(QDir(m_folder).filePath(QStringLiteral("state.json")));
}

std::vector<OfflineMapStore::City> OfflineMapStore::loadState() const
{
    QFile file(QDir(m_folder).filePath(QStringLiteral("state.json")));
    // No file reads as no cities; a file that exists but cannot be opened is parsed from empty
    // bytes and is then reported as damaged below.
    if (!file.exists())
        return {};
    std::vector<City> cities;
    const QJsonDocument document =
        QJsonDocument::fromJson(file.open(QIODevice::ReadOnly) ? file.readAll() : "");
    const QJsonValue list = document.object().value(QLatin1String("cities"));
    if (!list.isArray()) {
        qWarning().noquote() << "offline maps: state.json is damaged; starting from the installed packages";
        return {};
    }
    for (const QJsonValue &value : list.toArray()) {
        std::optional<City> city = readCity(value);
        // When two records share a cityId, the first one is kept and each later one is skipped as
        // damaged.
        const bool known = city && std::any_of(cities.begin(), cities.end(), [&](const City &other) {
                               return other.cityId == city->cityId;
                           });
        if (!city || known) {
            qWarning().noquote() << "offline maps: a damaged city in state.json skipped";
            continue;
        }
        cities.push_back(std::move(*city));
    }
    return cities;
}

bool OfflineMapStore::saveState(const std::vector<City> &cities) const
{
    QJsonArray list;
    for (const City &city : cities) {
        QJsonObject object{
            {QStringLiteral("cityId"), city.cityId},
            {QStringLiteral("cityName"), city.cityName},
            {QStringLiteral("centre"), QJsonObject{{QStringLiteral("lat"), city.centre.latitude},
                                                   {QStringLiteral("lng"), city.centre.longitude}}},
            {QStringLiteral("wish"), wishName(city.wish)},
            {QStringLiteral("announcedVersion"), city.announcedVersion},
            {QStringLiteral("refusals"), city.refusals}};
        if (city.target)
            object.insert(QStringLiteral("target"), CityCatalogue::toJson(*city.target));
        list.append(object);
    }
    // prepare() runs first so the folder exists when state.json is written; if it fails, nothing
    // is written.
    return prepare() && writeWhole(QDir(m_folder).filePath(QStringLiteral("state.json")),
                                   QJsonDocument(QJsonObject{{QStringLiteral("cities"), list}}).toJson());
}

QByteArray OfflineMapStore::loadCatalogue() const
{
    QFile file(QDir(m_folder).filePath(QStringLiteral("catalogue.json")));
    // One byte past the bound is enough for CityCatalogue to refuse a larger file.
    return file.open(QIODevice::ReadOnly) ? file.read(CityCatalogue::kMaxBytes + 1) : QByteArray();
}

bool OfflineMapStore::saveCatalogue(const QByteArray &json) const
{
    return prepare() && writeWhole(QDir(m_folder).filePath(QStringLiteral("catalogue.json")), json);
}

QString OfflineMapStore::subfolder(const char *name) const
{
    return QDir(m_folder).filePath(QLatin1String(name));
}

} // namespace platform
