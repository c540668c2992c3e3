#pragma once

#include "platform/storage/DatabaseBackend.h"

#include <QObject>

namespace platform {

// The database module's root: SQLite files through Qt Sql's QSQLITE driver. PluginModule loads it as the
// module "database".
class QtSqlDatabaseBackend : public QObject, public DatabaseBackend
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID RUNQUEST_DATABASE_BACKEND_IID)
    Q_INTERFACES(platform::DatabaseBackend)

public:
    std::unique_ptr<DatabaseConnection> open(const QString &filePath, const QString &connectionName) override;
};

} // namespace platform
