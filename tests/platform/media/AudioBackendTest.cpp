#include "platform/media/AudioBackend.h"

#include "platform/media/SoundLoop.h"

#include <QUrl>
#include <gtest/gtest.h>

using platform::AudioBackend;

namespace {

// The sound module is found from the tests' folder too, and its parts work with a sound card or without one.
TEST(AudioBackendTest, LoadsTheSoundModuleOnce)
{
    AudioBackend *backend = AudioBackend::instance();
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(AudioBackend::instance(), backend);

    const std::unique_ptr<platform::SoundLoop> loop = backend->createLoop();
    ASSERT_NE(loop, nullptr);
    loop->play(QUrl(QStringLiteral("qrc:/resources/sounds/game_background_music.mp3")));
    loop->stop();
    backend->playEffect(QUrl(QStringLiteral("qrc:/resources/sounds/alert.wav")));
}

} // namespace
