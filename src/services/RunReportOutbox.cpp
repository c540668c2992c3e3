/*
 * Keeps each waiting report as a compact JSON file named by its key in one folder. save writes or
 * replaces the file, remove and contains go by the key alone, and all reads every file back, skips
 * those that are not reports and orders the rest by creation time.
 */
#include "services/RunReportOutbox.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>
#include <algorithm>

namespace {

const QString suffix = QStringLiteral(".json");

} // namespace

RunReportOutbox::RunReportOutbox(QString folder) : m_folder(std::move(folder)) {}

bool RunReportOutbox::save(const RunReport &report)
{
    // mkpath also succeeds when the folder exists already.
    if (!QDir().mkpath(m_folder)) {
        qWarning().noquote() << "run report" << report.key << "could not be saved: no folder" << m_folder;
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the earlier file as it was.
    QSaveFile file(fileName(report.key));
    const bool saved = file.open(QIODevice::WriteOnly) &&
                       file.write(QJsonDocument(report.toJson()).toJson(QJsonDocument::Compact)) >= 0 &&
                       file.commit();
    if (!saved)
        qWarning().noquote() << "run report" << report.key << "could not be saved:" << file.errorString();
    return saved;
}

void RunReportOutbox::remove(const QString &key)
{
    // The result is ignored: removing a key with no file does nothing.
    QFile::remove(fileName(key));
}

bool RunReportOutbox::contains(const QString &key) const
{
    return QFile::exists(fileName(key));
}

QList<RunReport> RunReportOutbox::all() const
{
    QList<RunReport> reports;
    const QDir folder(m_folder);
    for (const QString &name : folder.entryList({QLatin1Char('*') + suffix}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        std::optional<RunReport> report;
        if (file.open(QIODevice::ReadOnly)) {
            const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
            // A file that is not a JSON object gives an empty object, which fails the key check in
            // fromJson.
            report = RunReport::fromJson(document.object());
        }
        // A report is known by its file's name; a file renamed by hand is not the report it holds.
        if (report && name == report->key + suffix) {
            reports.append(*report);
        } else if (!m_unreadable.contains(name)) {
            m_unreadable.insert(name);
            qWarning().noquote() << "run report file" << name << "does not read as a report; skipped";
        }
    }
    // Files are listed by name, and the stable sort keeps that order among equal creation times.
    std::stable_sort(reports.begin(), reports.end(),
                     [](const RunReport &a, const RunReport &b) { return a.madeAt < b.madeAt; });
    return reports;
}

QString RunReportOutbox::fileName(const QString &key) const
{
    return QDir(m_folder).filePath(key + suffix);
}
