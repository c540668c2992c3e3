/*
 * Checks how CityCatalogue reads the map server's city list. Each entry's fields must be read and
 * survive a toJson and fromJson round trip. An entry with any invalid field, or a city id already
 * listed, is skipped with one reason line while the rest are kept. A document that is not a
 * catalogue, or that passes kMaxEntries or kMaxBytes, yields nothing. Lookups by name and by
 * coordinate must find the right city. The helpers copy two valid entries and change one thing per
 * row, and fromJson's optional QStringList collects one line per skipped entry or refused
 * document.
 */
#include "platform/map/CityCatalogue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <gtest/gtest.h>

using platform::CityCatalogue;

namespace {

// Two sound entries as the map server lists them.
QJsonArray soundEntries()
{
    // The literal is parsed on every call, so shenzhen() and beijing() hand each caller a fresh
    // copy that it may change without touching any other row. Each url has the form
    // /maps/<cityId>-<version>.rqmap, which the url rows below rely on.
    return QJsonDocument::fromJson(R"([
        {"cityId":440300,"cityName":"深圳","pinyin":"shenzhen","initials":"sz",
         "centre":{"lat":22.549,"lng":113.9465},
         "bounds":{"minLat":22.539,"minLng":113.925,"maxLat":22.559,"maxLng":113.968},"version":1,"size":1000,
         "sha256":"00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff",
         "url":"/maps/440300-1.rqmap"},
        {"cityId":110000,"cityName":"北京","pinyin":"beijing","initials":"bj",
         "centre":{"lat":40.0014,"lng":116.3202},
         "bounds":{"minLat":39.9905,"minLng":116.3084,"maxLat":40.0123,"maxLng":116.3320},"version":3,"size":5,
         "sha256":"ffeeddccbbaa99887766554433221100ffeeddccbbaa99887766554433221100",
         "url":"/maps/110000-3.rqmap"}
    ])")
        .array();
}

QJsonObject shenzhen()
{
    return soundEntries().at(0).toObject();
}

QJsonObject beijing()
{
    return soundEntries().at(1).toObject();
}

// Wraps the entries in a top-level object under "cities". The malformed-document test shows that a
// bare array, or any other key, is not a catalogue.
QByteArray catalogueOf(const QJsonArray &cities)
{
    return QJsonDocument(QJsonObject{{"cities", cities}}).toJson();
}

// Keeps the catalogue's order, so a comparison checks both which entries survived and that their
// order is unchanged.
std::vector<int> cityIds(const CityCatalogue &catalogue)
{
    std::vector<int> ids;
    for (const CityCatalogue::Entry &entry : catalogue.entries())
        ids.push_back(entry.cityId);
    return ids;
}

// Shenzhen's entry under another city id.
QJsonObject entryOfCity(int cityId, int version = 1)
{
    // The city id, version and url are rewritten together because an entry whose url names another
    // version is rejected. Centre and bounds stay Shenzhen's, so many entries may share one area
    // without being refused.
    QJsonObject entry = shenzhen();
    entry["cityId"] = cityId;
    entry["version"] = version;
    entry["url"] = QStringLiteral("/maps/%1-%2.rqmap").arg(cityId).arg(version);
    return entry;
}

struct BrokenEntry
{
    const char *what;
    std::function<void(QJsonObject &)> breakIt;
};

// Copies the nested object out, changes one field and writes it back, since a QJsonObject reached
// through operator[] cannot be edited in place as an object.
void setIn(QJsonObject &entry, const char *object, const char *field, const QJsonValue &value)
{
    QJsonObject inner = entry[object].toObject();
    inner[field] = value;
    entry[object] = inner;
}

} // namespace

// Covers every field of the first entry and the order of both entries. Reading back what toJson
// wrote must give equal entries, so writing loses nothing that reading keeps.
TEST(CityCatalogueTest, ReadsEveryFieldAndWritesItBack)
{
    const CityCatalogue catalogue = CityCatalogue::fromJson(catalogueOf({shenzhen(), beijing()}));
    ASSERT_EQ(cityIds(catalogue), (std::vector<int>{440300, 110000}));
    const CityCatalogue::Entry &entry = catalogue.entries().front();
    EXPECT_EQ(entry.cityName, "深圳");
    EXPECT_EQ(entry.pinyin, "shenzhen");
    EXPECT_EQ(entry.initials, "sz");
    EXPECT_EQ(entry.centre, (platform::Coordinate{22.549, 113.9465}));
    EXPECT_EQ(entry.bounds, (platform::GeoBounds{22.539, 113.925, 22.559, 113.968}));
    EXPECT_EQ(entry.version, 1);
    EXPECT_EQ(entry.size, 1000);
    EXPECT_EQ(entry.sha256, "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");
    EXPECT_EQ(entry.path, "/maps/440300-1.rqmap");

    const CityCatalogue again = CityCatalogue::fromJson(CityCatalogue::toJson(catalogue.entries()));
    EXPECT_EQ(again.entries(), catalogue.entries());
}

// Each row breaks one field of Beijing's entry: Beijing is skipped with a reason, Shenzhen kept.
TEST(CityCatalogueTest, SkipsAnEntryWithAnyBadFieldAndKeepsTheOthers)
{
    // Bounds cases follow Beijing's numbers. A minLat of 40.5 exceeds maxLat 40.0123. A centre
    // latitude of 41 lies outside 39.9905 to 40.0123. A size of 64 * 1024 * 1024 + 1 = 67108865 is
    // one byte past the size bound.
    const std::vector<BrokenEntry> rows{
        {"not an object", [](QJsonObject &e) { e = QJsonObject(); }},
        {"cityId missing", [](QJsonObject &e) { e.remove("cityId"); }},
        {"cityId as text", [](QJsonObject &e) { e["cityId"] = "110000"; }},
        {"cityId 0", [](QJsonObject &e) { e["cityId"] = 0; }},
        {"cityId 1000000", [](QJsonObject &e) { e["cityId"] = 1000000; }},
        {"cityId with a fraction", [](QJsonObject &e) { e["cityId"] = 110000.5; }},
        {"cityName empty", [](QJsonObject &e) { e["cityName"] = " "; }},
        {"cityName a number", [](QJsonObject &e) { e["cityName"] = 5; }},
        {"pinyin with a capital", [](QJsonObject &e) { e["pinyin"] = "Beijing"; }},
        {"pinyin with a space", [](QJsonObject &e) { e["pinyin"] = "bei jing"; }},
        {"initials empty", [](QJsonObject &e) { e["initials"] = ""; }},
        {"version 0", [](QJsonObject &e) { e["version"] = 0; }},
        {"size 0", [](QJsonObject &e) { e["size"] = 0; }},
        {"size over 64 MiB", [](QJsonObject &e) { e["size"] = 64 * 1024 * 1024 + 1; }},
        {"size negative", [](QJsonObject &e) { e["size"] = -5; }},
        {"sha256 short", [](QJsonObject &e) { e["sha256"] = "ffee"; }},
        {"sha256 not hex", [](QJsonObject &e) { e["sha256"] = QString(64, 'g'); }},
        {"centre missing", [](QJsonObject &e) { e.remove("centre"); }},
        {"centre outside the bounds", [](QJsonObject &e) { setIn(e, "centre", "lat", 41.0); }},
        {"centre latitude text", [](QJsonObject &e) { setIn(e, "centre", "lat", "40"); }},
        {"bounds min above max", [](QJsonObject &e) { setIn(e, "bounds", "minLat", 40.5); }},
        {"bounds beyond the map", [](QJsonObject &e) { setIn(e, "bounds", "maxLat", 86.0); }},
        {"bounds longitude 181", [](QJsonObject &e) { setIn(e, "bounds", "maxLng", 181.0); }},
        {"url missing", [](QJsonObject &e) { e.remove("url"); }},
        {"url on another host",
         [](QJsonObject &e) { e["url"] = "http://elsewhere.example/maps/110000-3.rqmap"; }},
        {"url of the same path on another host",
         [](QJsonObject &e) { e["url"] = "//elsewhere.example/maps/110000-3.rqmap"; }},
        {"url of another version", [](QJsonObject &e) { e["url"] = "/maps/110000-2.rqmap"; }},
        {"url outside /maps", [](QJsonObject &e) { e["url"] = "/api/110000-3.rqmap"; }},
        {"url climbing out", [](QJsonObject &e) { e["url"] = "/maps/../110000-3.rqmap"; }},
        {"a second entry of a listed city", [](QJsonObject &e) { e["cityId"] = 440300; }},
    };
    // Shenzhen stands first in every document. A Beijing entry rewritten to city id 440300 is
    // therefore the later duplicate and is the one dropped, so every row expects exactly Shenzhen
    // and one reason line.
    for (const BrokenEntry &row : rows) {
        SCOPED_TRACE(row.what);
        QJsonObject broken = beijing();
        row.breakIt(broken);
        QStringList skipped;
        const CityCatalogue catalogue = CityCatalogue::fromJson(catalogueOf({shenzhen(), broken}), &skipped);
        EXPECT_EQ(cityIds(catalogue), std::vector<int>{440300});
        EXPECT_EQ(skipped.size(), 1);
    }
}

// The five inputs are empty bytes, truncated JSON, a top-level array, a non-array "cities" value
// and a misnamed key. Each must give an empty catalogue and a single reason line.
TEST(CityCatalogueTest, ADocumentThatIsNoCatalogueIsEmpty)
{
    for (const QByteArray &json : {QByteArray(), QByteArray("{"), QByteArray("[]"),
                                   QByteArray(R"({"cities":5})"), QByteArray(R"({"city":[]})")}) {
        SCOPED_TRACE(json.constData());
        QStringList skipped;
        EXPECT_TRUE(CityCatalogue::fromJson(json, &skipped).isEmpty());
        EXPECT_EQ(skipped.size(), 1);
    }
}

// Every city listed again later keeps its first entry, wherever the second stands, in a long list too.
TEST(CityCatalogueTest, KeepsTheFirstEntryOfACityListedTwice)
{
    // 3000 version-1 entries are followed by version-2 repeats of 3000, 2993 and so on, down to 4.
    // That is 3000 - 7k ≥ 1 for k = 0..428, giving 429 repeats and so 429 skipped lines. Cities
    // 2993 and 3000 are repeated and cities 1 and 6 are not, and all must keep version 1 at index
    // cityId - 1.
    QJsonArray cities;
    for (int cityId = 1; cityId <= 3000; ++cityId)
        cities.append(entryOfCity(cityId));
    for (int cityId = 3000; cityId >= 1; cityId -= 7)
        cities.append(entryOfCity(cityId, 2));
    QStringList skipped;
    const CityCatalogue catalogue = CityCatalogue::fromJson(catalogueOf(cities), &skipped);
    ASSERT_EQ(catalogue.entries().size(), 3000u);
    EXPECT_EQ(skipped.size(), 429);
    EXPECT_TRUE(skipped.last().endsWith("cityId listed twice"));
    for (int cityId : {1, 6, 2993, 3000}) {
        ASSERT_NE(catalogue.entry(cityId), nullptr);
        EXPECT_EQ(catalogue.entry(cityId)->version, 1);
        EXPECT_EQ(catalogue.entries()[std::size_t(cityId - 1)].cityId, cityId);
    }
    EXPECT_EQ(catalogue.entry(3001), nullptr);
}

// A document past either bound is refused whole, with one line, rather than read in part.
TEST(CityCatalogueTest, RefusesADocumentPastItsBoundsWhole)
{
    // At exactly kMaxEntries entries, written compact, the document must be read whole with no
    // reason lines, so the entry bound is inclusive.
    QJsonArray longest;
    for (int cityId = 1; cityId <= CityCatalogue::kMaxEntries; ++cityId)
        longest.append(entryOfCity(cityId));
    const QByteArray atTheLimit =
        QJsonDocument(QJsonObject{{"cities", longest}}).toJson(QJsonDocument::Compact);
    QStringList skipped;
    EXPECT_EQ(CityCatalogue::fromJson(atTheLimit, &skipped).entries().size(),
              std::size_t(CityCatalogue::kMaxEntries));
    EXPECT_TRUE(skipped.isEmpty());

    QJsonArray tooLong = longest;
    tooLong.append(entryOfCity(CityCatalogue::kMaxEntries + 1));
    QByteArray tooLarge = catalogueOf({shenzhen(), beijing()});
    // The padding takes the document to kMaxBytes + 1 bytes. Trailing spaces are valid JSON, so
    // only the length can cause the refusal.
    tooLarge.append(QByteArray(CityCatalogue::kMaxBytes - tooLarge.size() + 1, ' '));
    const struct
    {
        const char *what;
        QByteArray json;
    } rows[] = {
        {"one city past the limit",
         QJsonDocument(QJsonObject{{"cities", tooLong}}).toJson(QJsonDocument::Compact)},
        {"one byte past the limit", tooLarge},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        skipped.clear();
        // Refusal of the whole document is reported as one line starting with "refused", not as a
        // line per entry.
        EXPECT_TRUE(CityCatalogue::fromJson(row.json, &skipped).isEmpty());
        ASSERT_EQ(skipped.size(), 1);
        EXPECT_TRUE(skipped.first().startsWith("refused")) << skipped.first().toStdString();
    }
    // Spaces short of the limit are still a catalogue.
    tooLarge.chop(1);
    EXPECT_EQ(CityCatalogue::fromJson(tooLarge).entries().size(), 2u);
}

// Per the rows, lookup ignores case, surrounding spaces and spaces inside pinyin, and drops one
// trailing 市 but not two. Initials match in either case. A prefix such as 深 or "shen", a lone 市,
// and empty or blank input all match nothing.
TEST(CityCatalogueTest, FindsCitiesByNormalisedNamePinyinOrInitials)
{
    const CityCatalogue catalogue = CityCatalogue::fromJson(catalogueOf({shenzhen(), beijing()}));
    const std::vector<std::pair<QString, std::vector<int>>> rows{
        {"深圳", {440300}}, {"深圳市", {440300}}, {"shenzhen", {440300}}, {" Shen Zhen ", {440300}},
        {"sz", {440300}},   {"SZ", {440300}},     {"北京市", {110000}},   {"beijing", {110000}},
        {"bj", {110000}},   {"深", {}},           {"shen", {}},           {"市", {}},
        {"", {}},           {"   ", {}},          {"深圳市市", {}},
    };
    for (const auto &[name, expected] : rows) {
        SCOPED_TRACE(name.toStdString());
        std::vector<int> found;
        for (const CityCatalogue::Entry *entry : catalogue.entriesNamed(name))
            found.push_back(entry->cityId);
        EXPECT_EQ(found, expected);
    }
}

// Bounds include their south-west corner. A latitude of 22.5389, just under Shenzhen's minLat of
// 22.539, matches no city, and a point inside Beijing's box finds Beijing.
TEST(CityCatalogueTest, FindsTheCityWhoseBoundsHoldACoordinate)
{
    const CityCatalogue catalogue = CityCatalogue::fromJson(catalogueOf({shenzhen(), beijing()}));
    ASSERT_NE(catalogue.entryAt({22.539, 113.925}), nullptr); // the south-west corner is inside
    EXPECT_EQ(catalogue.entryAt({22.539, 113.925})->cityId, 440300);
    EXPECT_EQ(catalogue.entryAt({40, 116.32})->cityId, 110000);
    EXPECT_EQ(catalogue.entryAt({22.5389, 113.93}), nullptr);
    EXPECT_EQ(catalogue.entryAt({0, 0}), nullptr);
}
