#pragma once

#include "platform/map/Coordinate.h"
#include "platform/map/GeoBounds.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace platform {

// The cities the map server offers packages of, read from its catalogue:
// {"cities":[{"cityId":440300,"cityName":"深圳","pinyin":"shenzhen","initials":"sz","centre":{"lat":…,"lng":…},
// "bounds":{"minLat":…,"minLng":…,"maxLat":…,"maxLng":…},"version":1,"size":…,"sha256":"…",
// "url":"/maps/440300-1.rqmap"}, …]}.
// The catalogue comes from outside, so it is read strictly: an entry with any field missing, of the wrong
// type or out of range is skipped whole, the others kept. A package is only ever fetched from the server
// the catalogue came from: its url must be exactly the path "/maps/<cityId>-<version>.rqmap".
//
// Its size is bounded, so that a wrong or hostile document cannot hold the app: a document of more than
// kMaxBytes, or listing more than kMaxEntries cities, is refused whole (an empty catalogue) rather than cut,
// since a cut list would drop cities by where they stand in the list. Reading is linear in the entries.
class CityCatalogue
{
public:
    struct Entry
    {
        int cityId = 0;
        QString cityName;
        QString pinyin;
        QString initials;
        Coordinate centre;
        GeoBounds bounds;
        int version = 0;
        qint64 size = 0;
        QByteArray sha256; // 64 lower-case hex digits
        QString path;      // on the catalogue's server

        friend bool operator==(const Entry &, const Entry &) = default;
    };

    static constexpr qint64 kMaxPackageSize = 64 * 1024 * 1024;
    static constexpr int kMaxCityId = 999999;
    // Ample: city ids are the country's six-digit division codes, and its cities and counties together
    // number under 3,000, so a list several times longer is not a catalogue of this app's server.
    static constexpr int kMaxEntries = 20000;
    // A listed entry takes about 400 bytes, pretty-printed; this leaves room for kMaxEntries twice over.
    static constexpr qint64 kMaxBytes = 16 * 1024 * 1024;

    CityCatalogue() = default;
    // Entries in the order listed; a second entry of a city already listed is skipped. `skipped` gets a
    // line for every entry left out, and one for a document that is not a catalogue at all or is refused
    // for its size.
    static CityCatalogue fromJson(const QByteArray &json, QStringList *skipped = nullptr);
    // One entry read as strictly as in a catalogue; none when a field is wrong, named in `problem`.
    static std::optional<Entry> entryFromJson(const QJsonValue &value, QString *problem = nullptr);
    // An entry as the catalogue lists it; fromJson reads it back as it was.
    static QJsonObject toJson(const Entry &entry);
    // A catalogue document listing the entries.
    static QByteArray toJson(const std::vector<Entry> &entries);
    QByteArray toJson() const { return toJson(m_entries); }

    bool isEmpty() const { return m_entries.empty(); }
    const std::vector<Entry> &entries() const { return m_entries; }
    const Entry *entry(int cityId) const;
    // The first city whose bounds hold the coordinate.
    const Entry *entryAt(Coordinate coordinate) const;
    // Cities whose name, pinyin or initials equal the name once both are normalised.
    std::vector<const Entry *> entriesNamed(const QString &name) const;

    // What a typed city name is compared by: spaces dropped, lower case, one trailing "市" taken off, so
    // " Shen Zhen ", "SZ" and "北京市" find 深圳, 深圳 and 北京.
    static QString normalisedName(const QString &name);

private:
    std::vector<Entry> m_entries;
    // City id to its place in m_entries.
    QHash<int, qsizetype> m_places;
};

} // namespace platform
