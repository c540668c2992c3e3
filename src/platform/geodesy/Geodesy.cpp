/*
 * Picks the geodesy implementation once per process: the geodesy plugin's root object when it
 * loads and is a Geodesy, else a built-in SphericalGeodesy that lives until exit.
 */
#include "platform/geodesy/Geodesy.h"

#include "platform/app/PluginModule.h"
#include "platform/geodesy/SphericalGeodesy.h"

#include <QDebug>

namespace platform {

const Geodesy &Geodesy::instance()
{
    // The lambda runs only on the first call; every later call returns the same reference.
    static const Geodesy &chosen = []() -> const Geodesy & {
        if (const auto *module = qobject_cast<Geodesy *>(PluginModule::instance(QStringLiteral("geodesy"))))
            return *module;
        qCritical() << "Geodesy: without the geodesy module every distance is measured on a sphere, up to"
                    << "half a percent off the ellipsoid";
        static const SphericalGeodesy sphere;
        return sphere;
    }();
    return chosen;
}

} // namespace platform
