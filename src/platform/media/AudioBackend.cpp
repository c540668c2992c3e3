#include "platform/media/AudioBackend.h"

#include "platform/media/MediaModule.h"

namespace platform {

AudioBackend *AudioBackend::instance()
{
    return qobject_cast<AudioBackend *>(MediaModule::instance());
}

} // namespace platform
