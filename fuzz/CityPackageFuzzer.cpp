// Any file handed to the app as a city package: downloaded, dropped into the maps folder or left there by an
// earlier version. A package is either refused, with a reason, or every index in it is in range, every vertex
// lies on the map and its centre inside its bounds.
#include "FuzzSupport.h"
#include "platform/map/CityPackage.h"

#include <QCryptographicHash>

using platform::CityPackage;
namespace format = platform::citypackage;

namespace {

constexpr double kMaxMapUnit = 1u << 28;

bool rangeFits(quint32 first, quint32 count, quint64 size)
{
    return quint64(first) + count <= size;
}

void requireOnMap(const CityPackage &package, quint32 first, quint32 count)
{
    for (quint32 i = 0; i < count; ++i) {
        const platform::MapPoint point = package.vertex(first + i);
        FuzzSupport::require(point.x >= 0 && point.x <= kMaxMapUnit && point.y >= 0 && point.y <= kMaxMapUnit,
                             "a vertex lies on the map");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // A random trailer never matches: stamp the right one so that inputs reach the header and sections.
    if (bytes.size() >= qsizetype(format::kTrailerSize)) {
        const qsizetype content = bytes.size() - format::kTrailerSize;
        bytes.replace(
            content, format::kTrailerSize,
            QCryptographicHash::hash(QByteArrayView(bytes).first(content), QCryptographicHash::Sha256));
    }
    QString error;
    const std::shared_ptr<const CityPackage> package = CityPackage::fromBytes(bytes, &error);
    if (!package) {
        FuzzSupport::require(!error.isEmpty(), "a refused package says why");
        return 0;
    }
    FuzzSupport::require(package->bounds().isValid() && package->bounds().contains(package->centre()),
                         "the centre lies inside valid bounds");
    FuzzSupport::require(!package->cityName().isEmpty(), "a city has a name");
    package->pinyin();
    package->initials();
    for (const CityPackage::Way &way : package->ways()) {
        FuzzSupport::require(way.vertexCount >= 2 &&
                                 rangeFits(way.firstVertex, way.vertexCount, package->vertexCount()),
                             "a way's vertices are in range");
        package->string(way.name);
        requireOnMap(*package, way.firstVertex, way.vertexCount);
    }
    for (const CityPackage::Ring &ring : package->rings()) {
        FuzzSupport::require(rangeFits(ring.firstVertex, ring.vertexCount, package->vertexCount()),
                             "a ring's vertices are in range");
        requireOnMap(*package, ring.firstVertex, ring.vertexCount);
    }
    for (const CityPackage::Area &area : package->areas())
        FuzzSupport::require(area.ringCount >= 1 &&
                                 rangeFits(area.firstRing, area.ringCount, package->rings().size()),
                             "an area's rings are in range");
    return 0;
}
