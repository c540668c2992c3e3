/*
 * Loops one source endlessly through a media player wired to its own audio output; play swaps the
 * source and starts it, stop halts it, and player errors are only logged.
 */
#include "platform/media/module/QtSoundLoop.h"

#include <QDebug>

namespace platform {

QtSoundLoop::QtSoundLoop()
{
    m_player.setAudioOutput(&m_output);
    m_player.setLoops(QMediaPlayer::Infinite);
    QObject::connect(&m_player, &QMediaPlayer::errorOccurred, &m_player,
                     [](QMediaPlayer::Error, const QString &text) { qWarning() << "MusicPlayer:" << text; });
}

void QtSoundLoop::play(const QUrl &source)
{
    m_player.setSource(source);
    m_player.play();
}

void QtSoundLoop::stop()
{
    m_player.stop();
}

} // namespace platform
