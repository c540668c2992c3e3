/*
 * Keeps the drawable city packages in one vector, at most one per city id, matched by cityId.
 * Insert replaces a matching package in place or appends; remove emits changed only when something
 * went; lookups and area queries scan the vector in its order.
 */
#include "platform/map/CityMapLibrary.h"

#include <algorithm>

namespace platform {

CityMapLibrary::CityMapLibrary(QObject *parent) : QObject(parent) {}

void CityMapLibrary::insert(Package package)
{
    // A null package is ignored, with no changed signal.
    if (!package)
        return;
    const auto same = std::find_if(m_packages.begin(), m_packages.end(), [&package](const Package &held) {
        return held->cityId() == package->cityId();
    });
    // Replacing in place keeps the city's position in the drawing order.
    if (same != m_packages.end())
        *same = std::move(package);
    else
        m_packages.push_back(std::move(package));
    emit changed();
}

bool CityMapLibrary::remove(int cityId)
{
    const auto removed = std::remove_if(m_packages.begin(), m_packages.end(), [cityId](const Package &held) {
        return held->cityId() == quint32(cityId);
    });
    // remove_if returns end when nothing matched, so an unknown id changes nothing and signals
    // nothing.
    if (removed == m_packages.end())
        return false;
    m_packages.erase(removed, m_packages.end());
    emit changed();
    return true;
}

CityMapLibrary::Package CityMapLibrary::package(int cityId) const
{
    for (const Package &held : m_packages) {
        if (held->cityId() == quint32(cityId))
            return held;
    }
    return nullptr;
}

// Results keep the library's order, so later packages still draw over earlier ones.
std::vector<CityMapLibrary::Package> CityMapLibrary::packagesIn(const QRectF &mapRect) const
{
    std::vector<Package> meeting;
    for (const Package &held : m_packages) {
        if (held->mapRect().intersects(mapRect))
            meeting.push_back(held);
    }
    return meeting;
}

} // namespace platform
