#pragma once

#include "platform/map/GeoNamesCity.h"

#include <QtPlugin>
#include <vector>

namespace platform {

// The world's cities as libgeonames holds them, each by its index. Its implementation lives in the geonames
// module (PluginModule "geonames"), loaded when GeoNamesDirectory is first asked, so that starting the app
// does not load libgeonames and the GLib stack under it. Main thread only.
//
// libgeonames translates its names through gettext, which answers in Chinese only when the messages locale
// is not "C" and LANGUAGE asks for Chinese. The app speaks Chinese everywhere, so the first call that reads
// names sets LANGUAGE to "zh_CN:zh" for the whole process and, where the messages locale is "C" or
// "POSIX", sets it to "C.UTF-8" (formats, collation and the rest of the locale stay as they are).
class GeoNamesBackend
{
public:
    struct Place
    {
        double latitude;
        double longitude;
        int index;
    };

    virtual ~GeoNamesBackend() = default;

    // Cities whose Chinese or English name starts with the text, the library's best match first.
    virtual std::vector<GeoNamesCity> query(const QString &name) = 0;
    // The city at an index; an empty one for an index the library does not have.
    virtual GeoNamesCity city(int index) = 0;
    // Where every city lies, without its names: far cheaper to read than the cities themselves.
    virtual std::vector<Place> places() = 0;

    // The geonames module's, loaded at the first call; null where the module cannot be loaded.
    static GeoNamesBackend *instance();
};

} // namespace platform

#define RUNQUEST_GEONAMES_BACKEND_IID "runquest.platform.GeoNamesBackend/1"
Q_DECLARE_INTERFACE(platform::GeoNamesBackend, RUNQUEST_GEONAMES_BACKEND_IID)
