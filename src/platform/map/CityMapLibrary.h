#pragma once

#include "platform/map/CityPackage.h"

#include <QObject>
#include <QRectF>
#include <memory>
#include <vector>

namespace platform {

// The city packages the map draws: installed, verified packages only, at most one per city. Holders get
// shared pointers, so a package replaced or removed while a frame is painted stays valid until it is done.
class CityMapLibrary : public QObject
{
    Q_OBJECT

public:
    using Package = std::shared_ptr<const CityPackage>;

    explicit CityMapLibrary(QObject *parent = nullptr);

    // Replaces the package of the same city, if any.
    void insert(Package package);
    bool remove(int cityId);
    Package package(int cityId) const;
    const std::vector<Package> &packages() const { return m_packages; }
    // Packages whose bounds meet a rectangle in map points.
    std::vector<Package> packagesIn(const QRectF &mapRect) const;

signals:
    void changed();

private:
    std::vector<Package> m_packages;
};

} // namespace platform
