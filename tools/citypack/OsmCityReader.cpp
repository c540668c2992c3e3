/*
 * Turns an OSM XML file into a CityExtract's street pieces and water or green areas using
 * libosmium. A first pass collects the multipolygon relations. The second pass runs the
 * node-location index, then ExtractHandler, then the multipolygon manager over every object. Each
 * way therefore reaches ExtractHandler::way with its node locations filled in, and each assembled
 * area comes back through the manager's callback to ExtractHandler::area. The two tag tables
 * decide what is kept and how it is classed, and read fills in the bounds and the centre last.
 */
#include "citypack/OsmCityReader.h"

#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <optional>
#include <osmium/area/assembler.hpp>
#include <osmium/area/multipolygon_manager.hpp>
#include <osmium/handler.hpp>
#include <osmium/handler/node_locations_for_ways.hpp>
#include <osmium/index/map/sparse_mem_array.hpp>
#include <osmium/io/reader.hpp>
#include <osmium/io/xml_input.hpp>
#include <osmium/relations/manager_util.hpp>
#include <osmium/visitor.hpp>

using platform::AreaKind;
using platform::Coordinate;
using platform::StreetClass;

namespace {

// One row of the highway table: a highway tag value and the street class it is drawn as.
struct TagValue
{
    const char *value;
    StreetClass streetClass;
};

// Highway kinds the map draws; every other one (construction, proposed, platform, raceway, corridor, ...)
// is left out.
constexpr TagValue kHighways[] = {
    {"footway", StreetClass::Footway},
    {"path", StreetClass::Footway},
    {"pedestrian", StreetClass::Footway},
    {"cycleway", StreetClass::Footway},
    {"steps", StreetClass::Footway},
    {"track", StreetClass::Footway},
    {"bridleway", StreetClass::Footway},
    {"service", StreetClass::Service},
    {"residential", StreetClass::Residential},
    {"living_street", StreetClass::Residential},
    {"unclassified", StreetClass::Residential},
    {"road", StreetClass::Residential},
    {"tertiary", StreetClass::Tertiary},
    {"tertiary_link", StreetClass::Tertiary},
    {"secondary", StreetClass::Secondary},
    {"secondary_link", StreetClass::Secondary},
    {"primary", StreetClass::Primary},
    {"primary_link", StreetClass::Primary},
    {"trunk", StreetClass::Trunk},
    {"trunk_link", StreetClass::Trunk},
    {"motorway", StreetClass::Trunk},
    {"motorway_link", StreetClass::Trunk},
};

struct AreaTag
{
    const char *key;
    const char *value;
    AreaKind kind;
};

// Scanned in order and the first tag found wins: an area tagged both natural=water and
// leisure=park is Water, because the water row comes first.
constexpr AreaTag kAreaTags[] = {
    {"natural", "water", AreaKind::Water},         {"waterway", "riverbank", AreaKind::Water},
    {"landuse", "reservoir", AreaKind::Water},     {"landuse", "basin", AreaKind::Water},
    {"landuse", "grass", AreaKind::Green},         {"landuse", "forest", AreaKind::Green},
    {"landuse", "meadow", AreaKind::Green},        {"landuse", "recreation_ground", AreaKind::Green},
    {"landuse", "village_green", AreaKind::Green}, {"leisure", "park", AreaKind::Green},
    {"leisure", "garden", AreaKind::Green},        {"leisure", "pitch", AreaKind::Green},
    {"leisure", "golf_course", AreaKind::Green},   {"leisure", "nature_reserve", AreaKind::Green},
    {"natural", "wood", AreaKind::Green},          {"natural", "scrub", AreaKind::Green},
    {"natural", "grassland", AreaKind::Green},
};

// A way tagged area=yes is never a street, even with a known highway value, and a value missing
// from the table gives no class.
std::optional<StreetClass> streetClassOf(const osmium::TagList &tags)
{
    const char *highway = tags.get_value_by_key("highway");
    if (!highway || tags.has_tag("area", "yes"))
        return std::nullopt;
    for (const TagValue &known : kHighways) {
        if (std::strcmp(highway, known.value) == 0)
            return known.streetClass;
    }
    return std::nullopt;
}

std::optional<AreaKind> areaKindOf(const osmium::TagList &tags)
{
    for (const AreaTag &known : kAreaTags) {
        if (tags.has_tag(known.key, known.value))
            return known.kind;
    }
    return std::nullopt;
}

Coordinate coordinateOf(const osmium::Location &location)
{
    return {location.lat(), location.lon()};
}

// Copies every node location of the ring in order, without checking that each is valid.
std::vector<Coordinate> ringPoints(const osmium::NodeRefList &ring)
{
    std::vector<Coordinate> points;
    points.reserve(ring.size());
    for (const osmium::NodeRef &node : ring)
        points.push_back(coordinateOf(node.location()));
    return points;
}

// Adds to the city it was given and clears nothing, so reading several files into one city
// collects all of them.
class ExtractHandler : public osmium::handler::Handler
{
public:
    explicit ExtractHandler(CityExtract &city) : m_city(city) {}

    void way(const osmium::Way &way)
    {
        const std::optional<StreetClass> streetClass = streetClassOf(way.tags());
        if (!streetClass)
            return;
        // Prefers name:zh, then name, then an empty name.
        const char *name = way.tags().get_value_by_key("name:zh", way.tags().get_value_by_key("name", ""));
        // Nodes missing from the extract have no location: the way is split there.
        CityExtract::Way piece{*streetClass, QString::fromUtf8(name), {}};
        // Example: nodes A, B, (missing), C, D give the pieces A-B and C-D; A, (missing), B, C
        // gives only B-C, because the one-point piece A is dropped.
        for (const osmium::NodeRef &node : way.nodes()) {
            if (node.location().valid()) {
                piece.points.push_back(coordinateOf(node.location()));
                continue;
            }
            addPiece(piece);
        }
        addPiece(piece);
    }

    void area(const osmium::Area &area)
    {
        const std::optional<AreaKind> kind = areaKindOf(area.tags());
        if (!kind)
            return;
        CityExtract::Area extracted{*kind, {}};
        // Each outer ring is followed by its own inner rings, so the list reads outer, its holes,
        // next outer, its holes.
        for (const osmium::OuterRing &outer : area.outer_rings()) {
            extracted.rings.push_back(ringPoints(outer));
            for (const osmium::InnerRing &inner : area.inner_rings(outer))
                extracted.rings.push_back(ringPoints(inner));
        }
        // An area with no rings is not added.
        if (!extracted.rings.empty())
            m_city.areas.push_back(std::move(extracted));
    }

private:
    // Keeps a piece of two points or more and starts the next one empty.
    void addPiece(CityExtract::Way &piece)
    {
        // Only the points are cleared, so the same piece carries its class and name on into the
        // next piece.
        if (piece.points.size() >= 2)
            m_city.ways.push_back(piece);
        piece.points.clear();
    }

    CityExtract &m_city;
};

using LocationIndex = osmium::index::map::SparseMemArray<osmium::unsigned_object_id_type, osmium::Location>;

} // namespace

bool OsmCityReader::read(const QString &path, CityExtract &city, QString *error)
{
    // error may be null; the lambda then only returns false.
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (!QFileInfo(path).isFile())
        return fail(QStringLiteral("no map file %1").arg(path));
    try {
        // The "osm" format makes libosmium parse XML whatever the file's extension; the path goes
        // through the local 8-bit file name encoding.
        const osmium::io::File file(QFile::encodeName(path).toStdString(), "osm");
        // First pass: the multipolygon relations, so that their member ways are kept for the second.
        osmium::area::MultipolygonManager<osmium::area::Assembler> multipolygons{
            osmium::area::Assembler::config_type{}};
        // read_relations reads the whole file once, before the Reader below opens it a second
        // time.
        osmium::relations::read_relations(file, multipolygons);

        LocationIndex index;
        osmium::handler::NodeLocationsForWays<LocationIndex> locations{index};
        // A way node missing from the index then gets an invalid location instead of an exception,
        // which way() uses to split the street.
        locations.ignore_errors();
        ExtractHandler extract{city};
        osmium::io::Reader reader{file};
        // The header box is taken before the pass and used only when the city has no bounds.
        const osmium::Box fileBox = reader.header().box();
        // locations must come before extract in this list, so each way's nodes have their
        // locations by the time way() sees it.
        osmium::apply(reader, locations, extract,
                      multipolygons.handler(
                          [&extract](osmium::memory::Buffer &&areas) { osmium::apply(areas, extract); }));
        reader.close();

        // Bounds the caller already set win over the file's.
        if (!city.bounds.isValid()) {
            if (!fileBox.valid())
                return fail(QStringLiteral("no bounds for %1").arg(QFileInfo(path).fileName()));
            city.bounds = {fileBox.bottom_left().lat(), fileBox.bottom_left().lon(),
                           fileBox.top_right().lat(), fileBox.top_right().lon()};
        }
        // The centre is always recomputed, even when the bounds were given.
        city.centre = city.bounds.centre();
        return true;
    } catch (const std::exception &failure) {
        return fail(QStringLiteral("cannot read %1: %2").arg(path, QString::fromUtf8(failure.what())));
    }
}
