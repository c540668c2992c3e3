#pragma once

class QObject;
class QString;

namespace platform {

// Parts of the platform built as plugins of their own (runquest_<name>, next to the app), so that starting
// the app loads none of the libraries under them: sound and the camera ("media") and the others
// CMakeLists.txt lists with runquest_module. Each is loaded at its first use, from the app's own folder, else
// from the build folder (where the tests find it); its root object implements the part's interfaces, which
// the callers reach with qobject_cast. Safe to call from any thread.
class PluginModule
{
public:
    PluginModule() = delete;

    // The root object of module `name`, loaded at the first call for that name and kept for the process;
    // null, logged once, where it cannot be loaded.
    static QObject *instance(const QString &name);
};

} // namespace platform
