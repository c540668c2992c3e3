/*
 * Loads named plugin modules through QPluginLoader, trying the executable's folder and then the
 * configured module folder. Each outcome, success or null, is cached in a process-wide hash
 * guarded by a mutex, so each name is looked for on disk at most once.
 */
#include "platform/app/PluginModule.h"

#include "platform/app/BuildDefaults.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHash>
#include <QMutex>
#include <QPluginLoader>

namespace platform {

namespace {

QObject *load(const QString &name)
{
    const QStringList folders{QCoreApplication::applicationDirPath(), QStringLiteral(RUNQUEST_MODULE_DIR)};
    QStringList errors;
    for (const QString &folder : folders) {
        // The file name is runquest_ followed by the module name; QPluginLoader adds the
        // platform's library suffix.
        QPluginLoader loader(folder + QStringLiteral("/runquest_") + name);
        if (QObject *root = loader.instance())
            return root;
        // Each folder's error is kept so that the single warning explains both failures.
        errors.append(loader.errorString());
    }
    qWarning().noquote() << "modules: the module" << name
                         << "did not load:" << errors.join(QStringLiteral("; "));
    return nullptr;
}

} // namespace

QObject *PluginModule::instance(const QString &name)
{
    // A failed load is kept too, so it is tried and logged once.
    static QMutex mutex;
    static QHash<QString, QObject *> roots;
    // The lock is held across the load, so two threads asking for one name never load it twice.
    const QMutexLocker locker(&mutex);
    const auto found = roots.constFind(name);
    if (found != roots.constEnd())
        return *found;
    QObject *root = load(name);
    roots.insert(name, root);
    return root;
}

} // namespace platform
