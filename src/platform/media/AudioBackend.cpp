#include "platform/media/AudioBackend.h"

#include "platform/app/BuildDefaults.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPluginLoader>

namespace platform {

namespace {

AudioBackend *loadModule()
{
    const QStringList folders{QCoreApplication::applicationDirPath(), QStringLiteral(RUNQUEST_MODULE_DIR)};
    QStringList errors;
    for (const QString &folder : folders) {
        QPluginLoader loader(folder + QStringLiteral("/runquest_audio"));
        if (auto *backend = qobject_cast<AudioBackend *>(loader.instance()))
            return backend;
        errors.append(loader.errorString());
    }
    qWarning().noquote() << "audio: the sound module did not load; music and sounds stay silent:"
                         << errors.join(QStringLiteral("; "));
    return nullptr;
}

} // namespace

AudioBackend *AudioBackend::instance()
{
    static AudioBackend *const backend = loadModule();
    return backend;
}

} // namespace platform
