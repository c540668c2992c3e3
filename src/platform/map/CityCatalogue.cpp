/*
 * Parses the map server's city catalogue from JSON and keeps the valid entries in list order; it
 * also writes entries back in the same shape. readEntry checks each field in a fixed order and
 * reports the first bad one. fromJson guards the document's size and city count, drops duplicate
 * ids and indexes each kept entry by id. Lookups go by id through that index, by coordinate
 * through the bounds, or by a normalised typed name.
 */
#include "platform/map/CityCatalogue.h"

#include "platform/map/MapGeometry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <cmath>
#include <optional>
#include <variant>

namespace platform {

namespace {

// A JSON number holding a whole value within [min, max].
std::optional<qint64> wholeNumber(const QJsonValue &value, qint64 min, qint64 max)
{
    // Only JSON numbers qualify; a numeric string such as "12" is rejected.
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // Rejects NaN and infinities, and fractions such as 3.5, which truncation changes. It also
    // rejects anything outside the range, before the cast, so the cast cannot overflow.
    if (!std::isfinite(number) || std::trunc(number) != number || number < double(min) ||
        number > double(max))
        return std::nullopt;
    return qint64(number);
}

std::optional<double> degrees(const QJsonValue &value)
{
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return std::nullopt;
    return value.toDouble();
}

bool isLowerLetters(const QString &text)
{
    // Anchored and using +, so the empty string fails, as does any digit, space or upper-case
    // letter.
    static const QRegularExpression pattern(QStringLiteral("^[a-z]+$"));
    return pattern.match(text).hasMatch();
}

std::optional<Coordinate> coordinate(const QJsonValue &value)
{
    const QJsonObject object = value.toObject();
    const auto latitude = degrees(object.value(QLatin1String("lat")));
    const auto longitude = degrees(object.value(QLatin1String("lng")));
    // A value that is not an object gives an empty object above, so its degrees read as missing as
    // well.
    if (!value.isObject() || !latitude || !longitude)
        return std::nullopt;
    return Coordinate{*latitude, *longitude};
}

std::optional<GeoBounds> bounds(const QJsonValue &value)
{
    const QJsonObject object = value.toObject();
    const auto minLatitude = degrees(object.value(QLatin1String("minLat")));
    const auto minLongitude = degrees(object.value(QLatin1String("minLng")));
    const auto maxLatitude = degrees(object.value(QLatin1String("maxLat")));
    const auto maxLongitude = degrees(object.value(QLatin1String("maxLng")));
    if (!minLatitude || !minLongitude || !maxLatitude || !maxLongitude)
        return std::nullopt;
    const GeoBounds box{*minLatitude, *minLongitude, *maxLatitude, *maxLongitude};
    // Packages are drawn on the Web Mercator map, which ends short of the poles.
    if (!box.isValid() || std::abs(box.minLatitude) > MapGeometry::kMaxLatitude ||
        std::abs(box.maxLatitude) > MapGeometry::kMaxLatitude)
        return std::nullopt;
    return box;
}

// The entry, or the name of the first field that is wrong.
std::variant<CityCatalogue::Entry, QString> readEntry(const QJsonValue &value)
{
    if (!value.isObject())
        return QStringLiteral("not an object");
    const QJsonObject object = value.toObject();
    CityCatalogue::Entry entry;

    // Fields are checked in this order and the first failure returns its name. An entry with both
    // a bad cityId and a bad sha256 reports only cityId.
    const auto cityId = wholeNumber(object.value(QLatin1String("cityId")), 1, CityCatalogue::kMaxCityId);
    if (!cityId)
        return QStringLiteral("cityId");
    entry.cityId = int(*cityId);
    entry.cityName = object.value(QLatin1String("cityName")).toString();
    // A name of spaces only is rejected, as is text with unpaired surrogates.
    if (entry.cityName.trimmed().isEmpty() || !entry.cityName.isValidUtf16())
        return QStringLiteral("cityName");
    entry.pinyin = object.value(QLatin1String("pinyin")).toString();
    if (!isLowerLetters(entry.pinyin))
        return QStringLiteral("pinyin");
    entry.initials = object.value(QLatin1String("initials")).toString();
    if (!isLowerLetters(entry.initials))
        return QStringLiteral("initials");
    const auto version = wholeNumber(object.value(QLatin1String("version")), 1, 999999999);
    if (!version)
        return QStringLiteral("version");
    entry.version = int(*version);
    const auto size = wholeNumber(object.value(QLatin1String("size")), 1, CityCatalogue::kMaxPackageSize);
    if (!size)
        return QStringLiteral("size");
    entry.size = *size;
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    const QString sha256 = object.value(QLatin1String("sha256")).toString();
    if (!hex.match(sha256).hasMatch())
        return QStringLiteral("sha256");
    // Kept as lower-case hex bytes, the form a hex digest of the package takes, so the two compare
    // directly.
    entry.sha256 = sha256.toLatin1();
    const auto box = bounds(object.value(QLatin1String("bounds")));
    if (!box)
        return QStringLiteral("bounds");
    entry.bounds = *box;
    const auto centre = coordinate(object.value(QLatin1String("centre")));
    // The centre must be a finite coordinate that also lies within the entry's bounds.
    if (!centre || !box->contains(*centre))
        return QStringLiteral("centre");
    entry.centre = *centre;
    // The path is built here, not taken from the document: city 440300 version 1 gives
    // "/maps/440300-1.rqmap". The url field must equal it character for character, so a full URL
    // or another host fails.
    entry.path = QStringLiteral("/maps/%1-%2.rqmap").arg(entry.cityId).arg(entry.version);
    if (object.value(QLatin1String("url")).toString() != entry.path)
        return QStringLiteral("url");
    return entry;
}

} // namespace

CityCatalogue CityCatalogue::fromJson(const QByteArray &json, QStringList *skipped)
{
    CityCatalogue catalogue;
    // Each refusal returns an empty catalogue and, when a list is given, adds one line saying why.
    const auto refuse = [&](const QString &why) {
        if (skipped)
            skipped->append(why);
        return CityCatalogue();
    };
    // Size is checked on the raw bytes before parsing, so an oversized document is never parsed.
    if (json.size() > kMaxBytes)
        return refuse(QStringLiteral("refused: more than the %1 bytes a catalogue may have").arg(kMaxBytes));
    // Unparsable JSON, or a top-level array, gives an empty object here and so falls into the
    // no-list case below.
    const QJsonDocument document = QJsonDocument::fromJson(json);
    const QJsonValue cities = document.object().value(QLatin1String("cities"));
    if (!cities.isArray())
        return refuse(QStringLiteral("not a catalogue: no list of cities"));
    const QJsonArray list = cities.toArray();
    if (list.size() > kMaxEntries)
        return refuse(QStringLiteral("refused: %1 cities, more than the %2 a catalogue may list")
                          .arg(list.size())
                          .arg(kMaxEntries));
    catalogue.m_entries.reserve(list.size());
    catalogue.m_places.reserve(list.size());
    for (qsizetype index = 0; index < list.size(); ++index) {
        QString problem;
        if (auto entry = entryFromJson(list.at(index), &problem)) {
            // The first entry with a given id wins; a later one, even a different one, is reported
            // as listed twice.
            if (!catalogue.m_places.contains(entry->cityId)) {
                // The index is taken before the push, so it is the new entry's position in
                // m_entries.
                catalogue.m_places.insert(entry->cityId, qsizetype(catalogue.m_entries.size()));
                catalogue.m_entries.push_back(std::move(*entry));
                continue;
            }
            problem = QStringLiteral("cityId listed twice");
        }
        // Lines name an entry by its position in the list, e.g. "city 3 skipped: sha256".
        if (skipped)
            skipped->append(QStringLiteral("city %1 skipped: %2").arg(index).arg(problem));
    }
    return catalogue;
}

std::optional<CityCatalogue::Entry> CityCatalogue::entryFromJson(const QJsonValue &value, QString *problem)
{
    auto read = readEntry(value);
    // Unwraps the variant: the entry, or the failing field's name written into problem when one is
    // asked for.
    if (auto *entry = std::get_if<Entry>(&read))
        return std::move(*entry);
    if (problem)
        *problem = std::get<QString>(read);
    return std::nullopt;
}

QJsonObject CityCatalogue::toJson(const Entry &entry)
{
    const GeoBounds &box = entry.bounds;
    // Keys and shapes mirror readEntry, and url carries the built path, so an entry read from a
    // catalogue reads back equal.
    return {{QStringLiteral("cityId"), entry.cityId},
            {QStringLiteral("cityName"), entry.cityName},
            {QStringLiteral("pinyin"), entry.pinyin},
            {QStringLiteral("initials"), entry.initials},
            {QStringLiteral("centre"), QJsonObject{{QStringLiteral("lat"), entry.centre.latitude},
                                                   {QStringLiteral("lng"), entry.centre.longitude}}},
            {QStringLiteral("bounds"), QJsonObject{{QStringLiteral("minLat"), box.minLatitude},
                                                   {QStringLiteral("minLng"), box.minLongitude},
                                                   {QStringLiteral("maxLat"), box.maxLatitude},
                                                   {QStringLiteral("maxLng"), box.maxLongitude}}},
            {QStringLiteral("version"), entry.version},
            {QStringLiteral("size"), entry.size},
            {QStringLiteral("sha256"), QString::fromLatin1(entry.sha256)},
            {QStringLiteral("url"), entry.path}};
}

QByteArray CityCatalogue::toJson(const std::vector<Entry> &entries)
{
    QJsonArray cities;
    for (const Entry &entry : entries)
        cities.append(toJson(entry));
    return QJsonDocument(QJsonObject{{QStringLiteral("cities"), cities}}).toJson(QJsonDocument::Compact);
}

const CityCatalogue::Entry *CityCatalogue::entry(int cityId) const
{
    const auto place = m_places.constFind(cityId);
    // m_places holds indices into m_entries, which stay valid because entries are only appended
    // while the catalogue is built.
    return place == m_places.constEnd() ? nullptr : &m_entries[std::size_t(*place)];
}

const CityCatalogue::Entry *CityCatalogue::entryAt(Coordinate coordinate) const
{
    // Searches in list order, so where bounds overlap the city listed first is returned.
    for (const Entry &entry : m_entries) {
        if (entry.bounds.contains(coordinate))
            return &entry;
    }
    return nullptr;
}

std::vector<const CityCatalogue::Entry *> CityCatalogue::entriesNamed(const QString &name) const
{
    const QString wanted = normalisedName(name);
    std::vector<const Entry *> found;
    // A name that normalises to nothing, such as "  市", finds no city.
    if (wanted.isEmpty())
        return found;
    for (const Entry &entry : m_entries) {
        // Pinyin and initials are compared as stored, since the catalogue admits only lower-case
        // letters there; the city name is normalised like the query.
        if (normalisedName(entry.cityName) == wanted || entry.pinyin == wanted || entry.initials == wanted)
            found.push_back(&entry);
    }
    return found;
}

QString CityCatalogue::normalisedName(const QString &name)
{
    QString normalised;
    normalised.reserve(name.size());
    for (const QChar c : name) {
        if (!c.isSpace())
            normalised.append(c);
    }
    // Lower-cased after the spaces go. Only one trailing 市 is chopped, so "北京市市" becomes "北京市".
    normalised = normalised.toLower();
    if (normalised.endsWith(QChar(u'市')))
        normalised.chop(1);
    return normalised;
}

} // namespace platform
