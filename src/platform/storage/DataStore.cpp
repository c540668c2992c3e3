/*
 * Owns the app's SQLite store through a connection from the database plugin. open creates the
 * folder, loads the backend and opens the file under this instance's own connection name; a
 * failure is remembered and not retried. beginChanges opens the store when needed and starts a
 * single transaction that save commits, and m_hasChanges records whether that transaction is open.
 * The shared instance lives in the documents folder.
 */
#include "platform/storage/DataStore.h"

#include "platform/storage/DatabaseBackend.h"
#include "platform/storage/DatabaseConnection.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QStandardPaths>
#include <atomic>

namespace platform {

namespace {

DataStore *sharedStore = nullptr;

// The connection is the database module's code over the SQL driver, both plugins: the shared store must
// close before the application object unloads plugins, so it is removed with the application rather than at
// static destruction.
void destroySharedStore()
{
    delete sharedStore;
    sharedStore = nullptr;
}

QString newConnectionName()
{
    // Atomic, so every store gets its own connection name even across threads: the first is
    // "runquest.DataStore.1", the next "runquest.DataStore.2".
    static std::atomic<int> lastConnection = 0;
    return QStringLiteral("runquest.DataStore.%1").arg(++lastConnection);
}

} // namespace

DataStore &DataStore::shared()
{
    if (!sharedStore) {
        sharedStore = new DataStore(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        // Registered only with the first creation, so destroySharedStore runs once, as the
        // application object is destroyed.
        qAddPostRoutine(destroySharedStore);
    }
    return *sharedStore;
}

DataStore::DataStore(QString folder) : m_folder(std::move(folder)), m_connectionName(newConnectionName()) {}

DataStore::~DataStore() = default;

QString DataStore::filePath() const
{
    return m_folder + QStringLiteral("/Tavren.sqlite");
}

bool DataStore::open()
{
    if (isOpen())
        return true;
    if (m_openFailed)
        return false;

    if (!QDir().mkpath(m_folder)) {
        qWarning().noquote() << "DataStore: cannot create folder" << m_folder;
        m_openFailed = true;
        return false;
    }
    // The module has logged why it did not load.
    DatabaseBackend *backend = DatabaseBackend::instance();
    if (!backend) {
        m_openFailed = true;
        return false;
    }
    m_connection = backend->open(filePath(), m_connectionName);
    if (!m_connection->isOpen()) {
        qWarning().noquote() << "DataStore: cannot open" << filePath() << "-" << m_connection->lastError();
        m_openFailed = true;
        return false;
    }
    return true;
}

bool DataStore::isOpen() const
{
    return m_connection && m_connection->isOpen();
}

bool DataStore::beginChanges()
{
    // A transaction that is already open is reused, so repeated calls join it until save commits.
    if (m_hasChanges)
        return true;
    if (!open())
        return false;
    if (!m_connection->beginTransaction()) {
        qWarning().noquote() << "DataStore: cannot begin a transaction -" << m_connection->lastError();
        return false;
    }
    m_hasChanges = true;
    return true;
}

bool DataStore::save()
{
    if (!m_hasChanges)
        return true;
    // m_connection is set here, since m_hasChanges only becomes true after a successful open.
    if (!m_connection->commit()) {
        qWarning().noquote() << "DataStore: cannot save -" << m_connection->lastError();
        return false;
    }
    // Left true after a failed commit, so a later save tries the same transaction again.
    m_hasChanges = false;
    return true;
}

QString DataStore::lastError() const
{
    return m_connection ? m_connection->lastError() : QString();
}

} // namespace platform
