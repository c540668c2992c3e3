#include "platform/media/SystemSound.h"

#include <gtest/gtest.h>

using platform::SystemSound;

namespace {

// Without a sound card or a vibrator (CI, offscreen) every sound is a quiet no-op; the observer still sees
// what was asked for, in order.
TEST(SystemSoundTest, PlaysKnownAndUnknownSoundsWithoutFailing)
{
    std::vector<int> played;
    SystemSound::setObserver([&](int id) { played.push_back(id); });
    for (int id : {SystemSound::alert, SystemSound::vibrate, 1, SystemSound::alert})
        SystemSound::play(id);
    QCoreApplication::processEvents();
    SystemSound::setObserver({});
    SystemSound::play(SystemSound::alert);

    EXPECT_EQ(played, (std::vector{1007, 4095, 1, 1007}));
}

} // namespace
