#pragma once

#include <QString>
#include <memory>

namespace platform {

class DatabaseConnection;

// The app's data store "Tavren": the SQLite file Tavren.sqlite in the documents folder, opened (and created,
// folder included) on first use, through the database module (DatabaseBackend), which is loaded then. When it
// cannot be opened the reason is logged and the app goes on without it.
class DataStore
{
public:
    // The documents folder's store; opened only when first used.
    static DataStore &shared();

    explicit DataStore(QString folder);
    ~DataStore();
    DataStore(const DataStore &) = delete;
    DataStore &operator=(const DataStore &) = delete;

    QString filePath() const;
    // The name of its Qt Sql connection (QSqlDatabase::database), for the code that keeps data in the store.
    QString connectionName() const { return m_connectionName; }

    // Opens the store the first time; true once it is open. A failure is not retried.
    bool open();
    bool isOpen() const;

    // Starts a transaction that save() commits; writes made before save() are pending changes.
    bool beginChanges();
    bool hasChanges() const { return m_hasChanges; }
    // Commits the pending changes; with none it does nothing and succeeds.
    bool save();
    // Why opening or saving last failed, as the database tells it; empty when the database never answered.
    QString lastError() const;

private:
    QString m_folder;
    QString m_connectionName;
    std::unique_ptr<DatabaseConnection> m_connection;
    bool m_openFailed = false;
    bool m_hasChanges = false;
};

} // namespace platform
