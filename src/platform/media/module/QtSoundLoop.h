#pragma once

#include "platform/media/SoundLoop.h"

#include <QAudioOutput>
#include <QMediaPlayer>

namespace platform {

// A SoundLoop over a media player with an output of its own, made by QtMediaBackend.
class QtSoundLoop : public SoundLoop
{
public:
    QtSoundLoop();
    void play(const QUrl &source) override;
    void stop() override;

private:
    // Declared first, so the player that plays into it goes first.
    QAudioOutput m_output;
    QMediaPlayer m_player;
};

} // namespace platform
