#include "platform/media/SystemSound.h"

#include "platform/media/AudioOutput.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>
#include <QSoundEffect>

namespace platform {

namespace {

std::function<void(int)> &observer()
{
    static std::function<void(int)> instance;
    return instance;
}

void playAlert()
{
    if (!hasAudioOutput())
        return;
    // Loaded once and kept by the application object, so it is gone before Qt's multimedia shuts down.
    static QPointer<QSoundEffect> effect;
    if (!effect) {
        effect = new QSoundEffect(QCoreApplication::instance());
        effect->setSource(QUrl(QStringLiteral("qrc:/resources/sounds/alert.wav")));
    }
    effect->play();
}

} // namespace

void SystemSound::play(int id)
{
    if (observer())
        observer()(id);
    switch (id) {
    case alert:
        playAlert();
        break;
    case vibrate:
        qInfo() << "SystemSound: vibration asked for; this machine has no vibrator";
        break;
    default:
        qWarning() << "SystemSound: no sound" << id;
        break;
    }
}

void SystemSound::setObserver(std::function<void(int id)> observer)
{
    platform::observer() = std::move(observer);
}

} // namespace platform
