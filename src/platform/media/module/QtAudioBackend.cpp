/*
 * Qt Multimedia sound: an output is reported when any audio output device exists, loops are
 * QtSoundLoop objects, and one-shot effects come from a cache of QSoundEffect keyed by URL.
 */
#include "platform/media/module/QtAudioBackend.h"

#include "platform/media/module/QtSoundLoop.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QSoundEffect>

namespace platform {

bool QtAudioBackend::hasOutput() const
{
    return !QMediaDevices::audioOutputs().isEmpty();
}

std::unique_ptr<SoundLoop> QtAudioBackend::createLoop()
{
    return std::make_unique<QtSoundLoop>();
}

void QtAudioBackend::playEffect(const QUrl &source)
{
    QPointer<QSoundEffect> &effect = m_effects[source];
    // Null for a URL not seen before, or once its effect has been deleted, so a fresh one is made.
    if (!effect) {
        effect = new QSoundEffect(QCoreApplication::instance());
        effect->setSource(source);
    }
    effect->play();
}

} // namespace platform
