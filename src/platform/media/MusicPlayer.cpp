/*
 * Loops a resource sound through a SoundLoop made at the first audible play, while m_playing
 * tracks accepted play() to stop(), heard or not.
 */
#include "platform/media/MusicPlayer.h"

#include "platform/media/AudioBackend.h"
#include "platform/media/AudioOutput.h"

#include <QDebug>
#include <QFile>
#include <QUrl>

namespace platform {

MusicPlayer::~MusicPlayer()
{
    // Halts the loop before m_loop is destroyed, so deleting the player ends its music.
    stop();
}

QString MusicPlayer::resourcePath(const QString &name, const QString &type)
{
    return QStringLiteral(":/resources/sounds/%1.%2").arg(name, type);
}

bool MusicPlayer::play(const QString &name, const QString &type)
{
    const QString path = resourcePath(name, type);
    if (!QFile::exists(path)) {
        qWarning() << "MusicPlayer: no sound" << path;
        return false;
    }
    // Set before the output check, so isPlaying() is true on a silent machine too.
    m_playing = true;
    if (!hasAudioOutput())
        return true;
    // hasAudioOutput() answers true only where the backend loaded.
    if (!m_loop)
        m_loop = AudioBackend::instance()->createLoop();
    // The path begins with ':', so prefixing "qrc" gives a URL such as
    // qrc:/resources/sounds/game_background_music.mp3.
    m_loop->play(QUrl(QStringLiteral("qrc") + path));
    return true;
}

void MusicPlayer::stop()
{
    m_playing = false;
    if (m_loop)
        m_loop->stop();
}

} // namespace platform
