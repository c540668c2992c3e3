#pragma once

#include <QString>

namespace platform {

// One connection to an SQLite file, made by the database module (DatabaseBackend). Destroying it closes the
// file and drops the connection's name.
class DatabaseConnection
{
public:
    virtual ~DatabaseConnection() = default;

    virtual bool isOpen() const = 0;
    // A transaction that commit() ends; either fails on a closed connection.
    virtual bool beginTransaction() = 0;
    virtual bool commit() = 0;
    // Why the last open, begin or commit failed, as the database tells it; empty while nothing failed.
    virtual QString lastError() const = 0;
};

} // namespace platform
