// runquest_citypack: makes the offline city packages from OpenStreetMap extracts. For each city it writes
// <cityId>.rqmap, the package, and <cityId>.json, its catalogue entry, into the output folder.
//
//   runquest_citypack --cities tools/citypack/cities.json --osm-dir data/osm --out build/maps
//   runquest_citypack --osm FILE --city-id ID --name NAME --pinyin PINYIN --initials INITIALS --version N
//                     [--bounds MINLAT,MINLON,MAXLAT,MAXLON] --out DIR
#include "citypack/CityPackageWriter.h"
#include "citypack/OsmCityReader.h"
#include "platform/map/CityPackage.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <cstdio>
#include <optional>

namespace {

// A city to pack and the OSM file it comes from.
struct CitySource
{
    // The extract to fill. Its ids, names and optional bounds come from the table or the command
    // line, and its ways and areas come from the OSM file.
    CityExtract city;
    // Path of the OSM file, already joined with the --osm-dir folder for table entries.
    QString osmFile;
};

// Returns 1 so that main can end with the result as its exit status.
int failWith(const QString &message)
{
    std::fprintf(stderr, "runquest_citypack: %s\n", qPrintable(message));
    return 1;
}

// Values in the order min latitude, min longitude, max latitude, max longitude; any count other
// than four, or bounds that GeoBounds::isValid refuses, gives none.
std::optional<platform::GeoBounds> boundsFromList(const QList<double> &values)
{
    if (values.size() != 4)
        return std::nullopt;
    const platform::GeoBounds bounds{values[0], values[1], values[2], values[3]};
    if (!bounds.isValid())
        return std::nullopt;
    return bounds;
}

// An id or version: 1 or more; 0 for anything else.
quint32 positiveNumber(qint64 number)
{
    // For example 4294967295 is kept, while 4294967296 and -3 become 0, so callers only test for
    // 0.
    return number > 0 && number <= 0xFFFFFFFF ? quint32(number) : 0;
}

// The cities of the table file, or an error.
std::optional<std::vector<CitySource>> readCityTable(const QString &path, const QString &osmDir,
                                                     QString *error)
{
    // error must not be null; it is written without a check.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    // A file that is not JSON, or JSON whose top level is an object, is refused here.
    if (!document.isArray()) {
        *error = QStringLiteral("%1 is not a JSON array: %2").arg(path, parseError.errorString());
        return std::nullopt;
    }
    std::vector<CitySource> sources;
    for (const QJsonValue &value : document.array()) {
        // An element that is not an object reads as empty, so it fails the check below.
        const QJsonObject entry = value.toObject();
        CitySource source;
        source.city.cityId = positiveNumber(entry["cityId"].toInteger());
        source.city.version = positiveNumber(entry["version"].toInteger());
        source.city.cityName = entry["cityName"].toString();
        source.city.pinyin = entry["pinyin"].toString();
        source.city.initials = entry["initials"].toString();
        // With no --osm-dir the folder is empty, and the file name stays relative to the current
        // directory.
        source.osmFile = QDir(osmDir).filePath(entry["file"].toString());
        // Pinyin and initials may be empty. One bad entry refuses the whole table, so nothing is
        // packed.
        if (source.city.cityId == 0 || source.city.version == 0 || source.city.cityName.isEmpty() ||
            entry["file"].toString().isEmpty()) {
            *error = QStringLiteral("%1: an entry lacks its city id, version, name or file").arg(path);
            return std::nullopt;
        }
        if (entry.contains("bounds")) {
            QList<double> values;
            for (const QJsonValue &number : entry["bounds"].toArray())
                values.append(number.toDouble(qQNaN()));
            const std::optional<platform::GeoBounds> bounds = boundsFromList(values);
            if (!bounds) {
                *error = QStringLiteral("%1: bad bounds for %2").arg(path).arg(source.city.cityId);
                return std::nullopt;
            }
            source.city.bounds = *bounds;
        }
        sources.push_back(std::move(source));
    }
    return sources;
}

bool writeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    // QSaveFile writes beside the target and replaces it only on commit, so a failed or short
    // write leaves any earlier file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

// Takes the source by value so that reading can add to its city without touching the caller's
// list.
bool packCity(CitySource source, const QDir &out, QString *error)
{
    if (!OsmCityReader::read(source.osmFile, source.city, error))
        return false;
    const QByteArray package = CityPackageWriter::write(source.city);
    // What the app would refuse is not written at all.
    const std::shared_ptr<const platform::CityPackage> packed =
        platform::CityPackage::fromBytes(package, error);
    // fromBytes has put its reason into error, which main prints.
    if (!packed)
        return false;
    // The entry is made from the same bytes that are written, so its size and checksum match the
    // .rqmap.
    const QJsonObject entry = CityPackageWriter::catalogueEntry(source.city, package);
    const QString base = QString::number(source.city.cityId);
    // The package is written first; if the entry then fails, the new .rqmap stays on disk without
    // its .json.
    if (!writeFile(out.filePath(base + ".rqmap"), package, error) ||
        !writeFile(out.filePath(base + ".json"), QJsonDocument(entry).toJson(), error))
        return false;
    // The counts come from the parsed package, so they show what the app will load after the
    // writer has left things out.
    std::printf("%s %s: %zu ways, %zu areas, %lld bytes\n", qPrintable(base),
                qPrintable(source.city.cityName), packed->ways().size(), packed->areas().size(),
                static_cast<long long>(package.size()));
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Makes offline city packages from OpenStreetMap extracts.");
    parser.addHelpOption();
    const QCommandLineOption cities("cities", "The table of cities to pack (JSON).", "file");
    const QCommandLineOption osmDir("osm-dir", "Where the table's OSM files are.", "folder");
    const QCommandLineOption osm("osm", "One OSM file to pack.", "file");
    const QCommandLineOption cityId("city-id", "The city's id.", "id");
    const QCommandLineOption name("name", "The city's name.", "name");
    const QCommandLineOption pinyin("pinyin", "The city's name in pinyin.", "pinyin");
    const QCommandLineOption initials("initials", "The initials of the pinyin.", "initials");
    // Defaults to 1, so --version may be left out.
    const QCommandLineOption version("version", "The package version.", "n", "1");
    const QCommandLineOption bounds("bounds", "The area to pack; else the file's bounds.",
                                    "minlat,minlon,maxlat,maxlon");
    const QCommandLineOption out("out", "The folder to write the packages into.", "folder");
    parser.addOptions({cities, osmDir, osm, cityId, name, pinyin, initials, version, bounds, out});
    parser.process(application);

    if (!parser.isSet(out))
        return failWith("--out is required");
    std::vector<CitySource> sources;
    QString error;
    // --cities takes precedence; --osm and its options are then ignored.
    if (parser.isSet(cities)) {
        std::optional<std::vector<CitySource>> table =
            readCityTable(parser.value(cities), parser.value(osmDir), &error);
        if (!table)
            return failWith(error);
        sources = std::move(*table);
    } else if (parser.isSet(osm)) {
        CitySource source;
        source.osmFile = parser.value(osm);
        // A missing or non-numeric --city-id reads as 0 and is refused below.
        source.city.cityId = positiveNumber(parser.value(cityId).toLongLong());
        source.city.version = positiveNumber(parser.value(version).toLongLong());
        source.city.cityName = parser.value(name);
        source.city.pinyin = parser.value(pinyin);
        source.city.initials = parser.value(initials);
        if (source.city.cityId == 0 || source.city.version == 0 || source.city.cityName.isEmpty())
            return failWith("--osm needs --city-id, --name and a --version of 1 or more");
        if (parser.isSet(bounds)) {
            QList<double> values;
            for (const QString &part : parser.value(bounds).split(','))
                values.append(part.toDouble());
            const std::optional<platform::GeoBounds> given = boundsFromList(values);
            if (!given)
                return failWith("--bounds needs four numbers: min latitude, min longitude, max latitude, "
                                "max longitude");
            source.city.bounds = *given;
        }
        sources.push_back(std::move(source));
    } else {
        return failWith("give --cities or --osm");
    }

    const QDir outDir(parser.value(out));
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(outDir.path()))
        return failWith(QStringLiteral("cannot make %1").arg(outDir.path()));
    // Stops at the first city that fails; the files of earlier cities stay written.
    for (CitySource &source : sources) {
        if (!packCity(std::move(source), outDir, &error))
            return failWith(error);
    }
    return 0;
}
