/*
 * Loads the runquest_media plugin once and hands every caller the same root object, or null after
 * a logged failure.
 */
#include "platform/media/MediaModule.h"

#include "platform/app/BuildDefaults.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPluginLoader>

namespace platform {

namespace {

QObject *loadModule()
{
    // The copy beside the executable is tried before the one in RUNQUEST_MODULE_DIR.
    const QStringList folders{QCoreApplication::applicationDirPath(), QStringLiteral(RUNQUEST_MODULE_DIR)};
    QStringList errors;
    for (const QString &folder : folders) {
        QPluginLoader loader(folder + QStringLiteral("/runquest_media"));
        if (QObject *root = loader.instance())
            return root;
        // The errors from both folders are gathered so the single warning shows why each attempt
        // failed.
        errors.append(loader.errorString());
    }
    qWarning().noquote() << "media: the media module did not load; sound stays silent and there is no camera:"
                         << errors.join(QStringLiteral("; "));
    return nullptr;
}

} // namespace

QObject *MediaModule::instance()
{
    // A function-local static, so the load and its warning happen at most once, even when loading
    // fails.
    static QObject *const root = loadModule();
    return root;
}

} // namespace platform
