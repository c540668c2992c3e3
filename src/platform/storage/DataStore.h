#pragma once

#include <QSqlDatabase>
#include <QString>

namespace platform {

// The app's data store "Tavren": the SQLite file Tavren.sqlite in the documents folder, opened (and created,
// folder included) on first use. When it cannot be opened the reason is logged and the app goes on without
// it.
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

    // Opens the store the first time; true once it is open. A failure is not retried.
    bool open();
    bool isOpen() const { return m_database.isOpen(); }
    // The open connection, for the code that keeps data in the store (invalid when it is not open).
    QSqlDatabase database() const { return m_database; }

    // Starts a transaction that save() commits; writes made before save() are pending changes.
    bool beginChanges();
    bool hasChanges() const { return m_hasChanges; }
    // Commits the pending changes; with none it does nothing and succeeds.
    bool save();

private:
    QString m_folder;
    QString m_connectionName;
    QSqlDatabase m_database;
    bool m_openFailed = false;
    bool m_hasChanges = false;
};

} // namespace platform
