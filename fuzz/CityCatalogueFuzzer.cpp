// The map server's catalogue of city packages, read at every launch and kept on the device. Whatever it
// holds, every entry kept is sound in every field, its package path is on the catalogue's own server, no city
// is listed twice, and writing the entries out reads back the same entries.
#include "FuzzSupport.h"
#include "platform/map/CityCatalogue.h"

#include <QRegularExpression>
#include <set>

using platform::CityCatalogue;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray json(reinterpret_cast<const char *>(data), qsizetype(size));
    QStringList skipped;
    const CityCatalogue catalogue = CityCatalogue::fromJson(json, &skipped);
    static const QRegularExpression letters(QStringLiteral("^[a-z]+$"));
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    std::set<int> cityIds;
    for (const CityCatalogue::Entry &entry : catalogue.entries()) {
        FuzzSupport::require(entry.cityId >= 1 && entry.cityId <= CityCatalogue::kMaxCityId,
                             "a city id in range");
        FuzzSupport::require(cityIds.insert(entry.cityId).second, "a city listed once");
        FuzzSupport::require(!entry.cityName.trimmed().isEmpty(), "a city has a name");
        FuzzSupport::require(letters.match(entry.pinyin).hasMatch() &&
                                 letters.match(entry.initials).hasMatch(),
                             "pinyin and initials are lower-case letters");
        FuzzSupport::require(entry.version >= 1, "a version from 1");
        FuzzSupport::require(entry.size > 0 && entry.size <= CityCatalogue::kMaxPackageSize,
                             "a size in range");
        FuzzSupport::require(hex.match(QString::fromLatin1(entry.sha256)).hasMatch(), "a SHA-256 in hex");
        FuzzSupport::require(entry.bounds.isValid() && entry.bounds.contains(entry.centre),
                             "the centre lies inside valid bounds");
        FuzzSupport::require(entry.path ==
                                 QStringLiteral("/maps/%1-%2.rqmap").arg(entry.cityId).arg(entry.version),
                             "the package is on the catalogue's server");
        FuzzSupport::require(entry.cityName == catalogue.entry(entry.cityId)->cityName, "found by its id");
    }
    const CityCatalogue again = CityCatalogue::fromJson(CityCatalogue::toJson(catalogue.entries()));
    FuzzSupport::require(again.entries() == catalogue.entries(), "the entries written read back the same");
    return 0;
}
