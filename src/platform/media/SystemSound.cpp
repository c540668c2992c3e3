/*
 * Plays a numbered system sound: play first passes the id to the observer, if one is set, then
 * plays the alert chime through the audio backend when an output is reported, logs a vibration
 * request, or warns about any other id.
 */
#include "platform/media/SystemSound.h"

#include "platform/media/AudioBackend.h"
#include "platform/media/AudioOutput.h"

#include <QDebug>
#include <QUrl>

namespace platform {

namespace {

std::function<void(int)> &observer()
{
    // A function-local static, so the observer exists on its first use whatever the order of
    // static initialisation.
    static std::function<void(int)> instance;
    return instance;
}

void playAlert()
{
    if (hasAudioOutput())
        AudioBackend::instance()->playEffect(QUrl(QStringLiteral("qrc:/resources/sounds/alert.wav")));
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
