#pragma once

#include "services/RunReport.h"

#include <QList>
#include <QSet>
#include <QString>

// The reports the server has not accepted yet, one JSON file per report named after its key in a folder of
// their own. A file is written whole or not at all, so a report survives the app being killed at any
// moment; it is removed once the server accepted the report (and a game race's finish).
class RunReportOutbox
{
public:
    explicit RunReportOutbox(QString folder);

    const QString &folder() const { return m_folder; }
    // Writes or replaces the report's file; false (and logged) when it could not be written.
    bool save(const RunReport &report);
    void remove(const QString &key);
    bool contains(const QString &key) const;
    // Every waiting report, oldest first. A file that does not read as a report is logged once and skipped.
    QList<RunReport> all() const;

private:
    QString fileName(const QString &key) const;

    QString m_folder;
    mutable QSet<QString> m_unreadable;
};
