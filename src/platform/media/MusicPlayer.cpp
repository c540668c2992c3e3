#include "platform/media/MusicPlayer.h"

#include "platform/media/AudioOutput.h"

#include <QAudioOutput>
#include <QDebug>
#include <QFile>
#include <QMediaPlayer>

namespace platform {

MusicPlayer::~MusicPlayer()
{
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
    m_playing = true;
    if (!hasAudioOutput())
        return true;
    if (!m_player) {
        m_player = new QMediaPlayer(this);
        m_output = new QAudioOutput(this);
        m_player->setAudioOutput(m_output);
        m_player->setLoops(QMediaPlayer::Infinite);
        connect(m_player, &QMediaPlayer::errorOccurred, this,
                [](QMediaPlayer::Error, const QString &text) { qWarning() << "MusicPlayer:" << text; });
    }
    m_player->setSource(QUrl(QStringLiteral("qrc") + path));
    m_player->play();
    return true;
}

void MusicPlayer::stop()
{
    m_playing = false;
    if (m_player)
        m_player->stop();
}

} // namespace platform
