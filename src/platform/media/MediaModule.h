#pragma once

class QObject;

namespace platform {

// The media module: sound and the camera through Qt Multimedia and the libraries under it, built as a plugin
// of its own so that starting the app loads none of them. Loaded at the first call, from the app's own
// folder, else from the build folder (where the tests find it); null, logged once, where it cannot be loaded.
// Its root object implements AudioBackend and CameraBackend.
class MediaModule
{
public:
    static QObject *instance();
};

} // namespace platform
