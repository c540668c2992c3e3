#pragma once

#include "platform/storage/DatabaseConnection.h"

#include <QSqlDatabase>

namespace platform {

// A named Qt Sql connection to an SQLite file, opened when made and removed from Qt Sql's connections when
// destroyed.
class QtSqlConnection : public DatabaseConnection
{
public:
    QtSqlConnection(const QString &filePath, QString connectionName);
    ~QtSqlConnection() override;
    QtSqlConnection(const QtSqlConnection &) = delete;
    QtSqlConnection &operator=(const QtSqlConnection &) = delete;

    bool isOpen() const override { return m_database.isOpen(); }
    bool beginTransaction() override { return m_database.transaction(); }
    bool commit() override { return m_database.commit(); }
    QString lastError() const override;

private:
    QString m_connectionName;
    QSqlDatabase m_database;
};

} // namespace platform
