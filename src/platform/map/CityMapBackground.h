#pragma once

#include "platform/map/CityMapLibrary.h"
#include "platform/map/CityMapPainter.h"
#include "platform/map/MapBackground.h"

#include <QPointer>
#include <memory>
#include <unordered_map>

namespace platform {

// The plain background with the library's city packages drawn over it: where a package covers the view its
// land, areas, streets and names replace the grid; elsewhere the grid shows as before. Each package keeps
// its own painter (and so its own per-camera work and picture) for as long as the library holds it; a
// package out of view keeps no picture. The library is not owned; once it is gone only the plain background
// is drawn.
class CityMapBackground : public MapBackground
{
public:
    explicit CityMapBackground(const CityMapLibrary *library);

    void paint(QPainter &painter, const MapCamera &camera, MapType type) const override;
    // The street data's credit while any package is in view.
    QString attribution(const MapCamera &camera) const override;

    // The painter of a package in the library (made on first use), e.g. to read its label layout.
    const CityMapPainter &painterFor(const CityMapLibrary::Package &package) const;

private:
    QPointer<const CityMapLibrary> m_library;
    mutable std::unordered_map<const CityPackage *, std::unique_ptr<CityMapPainter>> m_painters;
};

} // namespace platform
