#include "platform/storage/DataStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlError>
#include <QStandardPaths>
#include <atomic>

namespace platform {

namespace {

DataStore *sharedStore = nullptr;

// The SQL driver is a plugin: the shared store must close before the application object unloads plugins,
// so it is removed with the application rather than at static destruction.
void destroySharedStore()
{
    delete sharedStore;
    sharedStore = nullptr;
}

QString newConnectionName()
{
    static std::atomic<int> lastConnection = 0;
    return QStringLiteral("runquest.DataStore.%1").arg(++lastConnection);
}

} // namespace

DataStore &DataStore::shared()
{
    if (!sharedStore) {
        sharedStore = new DataStore(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        qAddPostRoutine(destroySharedStore);
    }
    return *sharedStore;
}

DataStore::DataStore(QString folder) : m_folder(std::move(folder)), m_connectionName(newConnectionName()) {}

DataStore::~DataStore()
{
    if (!m_database.isValid())
        return;
    m_database.close();
    m_database = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

QString DataStore::filePath() const
{
    return m_folder + QStringLiteral("/Tavren.sqlite");
}

bool DataStore::open()
{
    if (m_database.isOpen())
        return true;
    if (m_openFailed)
        return false;

    if (!QDir().mkpath(m_folder)) {
        qWarning().noquote() << "DataStore: cannot create folder" << m_folder;
        m_openFailed = true;
        return false;
    }
    m_database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_database.setDatabaseName(filePath());
    if (!m_database.open()) {
        qWarning().noquote() << "DataStore: cannot open" << filePath() << "-"
                             << m_database.lastError().text();
        m_openFailed = true;
        return false;
    }
    return true;
}

bool DataStore::beginChanges()
{
    if (m_hasChanges)
        return true;
    if (!open())
        return false;
    if (!m_database.transaction()) {
        qWarning().noquote() << "DataStore: cannot begin a transaction -" << m_database.lastError().text();
        return false;
    }
    m_hasChanges = true;
    return true;
}

bool DataStore::save()
{
    if (!m_hasChanges)
        return true;
    if (!m_database.commit()) {
        qWarning().noquote() << "DataStore: cannot save -" << m_database.lastError().text();
        return false;
    }
    m_hasChanges = false;
    return true;
}

} // namespace platform
