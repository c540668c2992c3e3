/*
 * Makes each connection a QtSqlConnection, which opens the named SQLite file when built; the
 * caller owns the returned connection.
 */
#include "platform/storage/module/QtSqlDatabaseBackend.h"

#include "platform/storage/module/QtSqlConnection.h"

namespace platform {

std::unique_ptr<DatabaseConnection> QtSqlDatabaseBackend::open(const QString &filePath,
                                                               const QString &connectionName)
{
    return std::make_unique<QtSqlConnection>(filePath, connectionName);
}

} // namespace platform
