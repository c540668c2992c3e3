#pragma once

#include "platform/media/SoundLoop.h"

#include <QObject>
#include <QString>
#include <memory>

namespace platform {

// Plays one sound file from the app's resources in an endless loop until stopped or until the player is
// deleted, so parenting it to a screen ties the music to that screen's life.
class MusicPlayer : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~MusicPlayer() override;

    // The resource of a sound by name and type: ("game_background_music", "mp3") is
    // ":/resources/sounds/game_background_music.mp3".
    static QString resourcePath(const QString &name, const QString &type);

    // Starts looping the named sound; false when there is no such resource. Where there is no audio output
    // the call is accepted and stays silent.
    bool play(const QString &name, const QString &type);
    void stop();
    // Between an accepted play() and stop(), heard or not.
    bool isPlaying() const { return m_playing; }

    // Called when the app resigns active, so music goes on while it is away. A phone has to move its audio
    // session to the playback category for that; desktop audio keeps playing on its own, so nothing is done.
    static void keepPlayingInBackground() {}

private:
    std::unique_ptr<SoundLoop> m_loop;
    bool m_playing = false;
};

} // namespace platform
