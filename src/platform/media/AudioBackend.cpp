/*
 * Asks the "media" plugin's root for audio; qobject_cast gives null when that root is null or
 * lacks AudioBackend.
 */
#include "platform/media/AudioBackend.h"

#include "platform/app/PluginModule.h"

namespace platform {

AudioBackend *AudioBackend::instance()
{
    return qobject_cast<AudioBackend *>(PluginModule::instance(QStringLiteral("media")));
}

} // namespace platform
