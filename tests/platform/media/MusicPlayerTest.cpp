/*
 * Checks that the app's sounds are bundled as resources with the right file headers, and that a
 * MusicPlayer refuses an unknown name, plays and stops, and goes away with its QObject parent.
 */
#include "platform/media/MusicPlayer.h"

#include <QFile>
#include <QPointer>
#include <gtest/gtest.h>

using platform::MusicPlayer;

namespace {

TEST(MusicPlayerTest, TheAppsSoundsAreBundled)
{
    const QString music = MusicPlayer::resourcePath("game_background_music", "mp3");
    EXPECT_EQ(music, ":/resources/sounds/game_background_music.mp3");
    QFile file(music);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray head = file.read(3);
    // An MPEG audio frame header, or an ID3 tag before one.
    EXPECT_TRUE(head == "ID3" || (uchar(head[0]) == 0xFF && (uchar(head[1]) & 0xE0) == 0xE0));
    // The size bounds catch an empty or cut-short file as well as an oversized one.
    EXPECT_GT(file.size(), 10'000);
    EXPECT_LT(file.size(), 300'000);

    QFile alert(":/resources/sounds/alert.wav");
    ASSERT_TRUE(alert.open(QIODevice::ReadOnly));
    // A WAV file opens with "RIFF", four length bytes, then "WAVE", so twelve bytes hold both
    // tags.
    const QByteArray header = alert.read(12);
    EXPECT_TRUE(header.startsWith("RIFF") && header.endsWith("WAVE"));
}

// Wherever the tests run, with a sound card or without one, playing neither crashes nor blocks.
TEST(MusicPlayerTest, LoopsUntilStoppedOrItsOwnerIsGone)
{
    auto *owner = new QObject;
    // QPointer becomes null once the player is destroyed, which the final check relies on.
    QPointer<MusicPlayer> player = new MusicPlayer(owner);
    EXPECT_FALSE(player->play("no_such_music", "mp3"));
    EXPECT_FALSE(player->isPlaying());

    EXPECT_TRUE(player->play("game_background_music", "mp3"));
    EXPECT_TRUE(player->isPlaying());
    MusicPlayer::keepPlayingInBackground();
    player->stop();
    EXPECT_FALSE(player->isPlaying());

    EXPECT_TRUE(player->play("game_background_music", "mp3"));
    // Lets queued events run while the player is playing, before its owner is deleted.
    QCoreApplication::processEvents();
    delete owner;
    EXPECT_TRUE(player.isNull());
}

} // namespace
