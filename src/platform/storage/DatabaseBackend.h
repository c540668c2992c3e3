#pragma once

#include <QtPlugin>
#include <memory>

class QString;

namespace platform {

class DatabaseConnection;

// SQLite files through Qt Sql. Its implementation lives in the database module (PluginModule "database"),
// loaded when the data store is first opened, so that starting the app does not load Qt Sql.
class DatabaseBackend
{
public:
    virtual ~DatabaseBackend() = default;

    // Opens (creating it when missing) the file at `filePath` as the Qt Sql connection `connectionName`, a
    // name no other connection has. The connection comes back closed, with the reason in lastError(), when
    // the file cannot be opened.
    virtual std::unique_ptr<DatabaseConnection> open(const QString &filePath,
                                                     const QString &connectionName) = 0;

    // The database module's, loaded at the first call; null where the module cannot be loaded.
    static DatabaseBackend *instance();
};

} // namespace platform

#define RUNQUEST_DATABASE_BACKEND_IID "runquest.platform.DatabaseBackend/1"
Q_DECLARE_INTERFACE(platform::DatabaseBackend, RUNQUEST_DATABASE_BACKEND_IID)
