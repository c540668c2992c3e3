#include "platform/storage/module/QtSqlConnection.h"

#include <QSqlError>

namespace platform {

QtSqlConnection::QtSqlConnection(const QString &filePath, QString connectionName)
    : m_connectionName(std::move(connectionName)),
      m_database(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName))
{
    m_database.setDatabaseName(filePath);
    m_database.open();
}

QtSqlConnection::~QtSqlConnection()
{
    m_database.close();
    // Qt Sql removes a connection only once no handle to it is left.
    m_database = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

QString QtSqlConnection::lastError() const
{
    return m_database.lastError().text();
}

} // namespace platform
