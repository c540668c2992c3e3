#include "platform/media/AudioBackend.h"

#include "platform/media/CameraBackend.h"
#include "platform/media/SoundLoop.h"

#include <QUrl>
#include <gtest/gtest.h>

using platform::AudioBackend;

namespace {

// The media module is found from the tests' folder too, and gives the same backend every time. A loop is made
// only where there is a sound device, as the players do (the media stack fails without one).
TEST(AudioBackendTest, LoadsTheMediaModuleOnce)
{
    AudioBackend *backend = AudioBackend::instance();
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(AudioBackend::instance(), backend);
    EXPECT_NE(platform::CameraBackend::instance(), nullptr);
    if (!backend->hasOutput())
        return;

    const std::unique_ptr<platform::SoundLoop> loop = backend->createLoop();
    ASSERT_NE(loop, nullptr);
    loop->play(QUrl(QStringLiteral("qrc:/resources/sounds/game_background_music.mp3")));
    loop->stop();
    backend->playEffect(QUrl(QStringLiteral("qrc:/resources/sounds/alert.wav")));
}

} // namespace
