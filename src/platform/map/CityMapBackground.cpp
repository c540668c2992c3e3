#include "platform/map/CityMapBackground.h"

#include <algorithm>

namespace platform {

CityMapBackground::CityMapBackground(const CityMapLibrary *library) : m_library(library) {}

void CityMapBackground::paint(QPainter &painter, const MapCamera &camera, MapType type) const
{
    const QRectF visible = camera.visibleMapRect();
    std::vector<CityMapLibrary::Package> held;
    std::vector<CityMapLibrary::Package> shown;
    if (m_library) {
        held = m_library->packages();
        shown = m_library->packagesIn(visible);
    }
    // Painters of packages the library no longer holds go, and their packages with them.
    std::erase_if(m_painters, [&](const auto &entry) {
        return std::none_of(held.begin(), held.end(), [&](const CityMapLibrary::Package &package) {
            return package.get() == entry.first;
        });
    });

    // A package filling the whole view hides the grid anyway.
    const bool covered = std::any_of(shown.begin(), shown.end(), [&](const CityMapLibrary::Package &package) {
        return package->mapRect().contains(visible);
    });
    if (!covered)
        MapBackground::paint(painter, camera, type);
    for (const CityMapLibrary::Package &package : shown)
        painterFor(package).paint(painter, camera, type);
    // Out of view, a package's picture is only memory: it would have to be drawn afresh when it returns.
    for (const auto &[package, cityPainter] : m_painters) {
        const bool inView = std::any_of(shown.begin(), shown.end(), [&](const CityMapLibrary::Package &held) {
            return held.get() == package;
        });
        if (!inView)
            cityPainter->releasePicture();
    }
}

QString CityMapBackground::attribution(const MapCamera &camera) const
{
    if (!m_library || m_library->packagesIn(camera.visibleMapRect()).empty())
        return {};
    return QStringLiteral("© OpenStreetMap contributors");
}

const CityMapPainter &CityMapBackground::painterFor(const CityMapLibrary::Package &package) const
{
    std::unique_ptr<CityMapPainter> &painter = m_painters[package.get()];
    if (!painter)
        painter = std::make_unique<CityMapPainter>(package);
    return *painter;
}

} // namespace platform
