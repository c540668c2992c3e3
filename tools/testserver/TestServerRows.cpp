/*
 * Shared helpers for the server's areas, which read query numbers and ids, turn JSON arrays into
 * lists of objects and back, cut pages, filter rows, find a row by id, pick the next free id, and
 * wrap a result as an Answer: ok carries data with success set, refused carries only a reason with
 * null data.
 */
#include "TestServerRows.h"

#include <QDateTime>
#include <algorithm>

namespace {

constexpr qsizetype pageSize = 10;

} // namespace

namespace serverRows {

// Example: " +1000 " is trimmed and loses its plus sign, then toLongLong gives 1000; any text it
// cannot parse gives 0.
qint64 integer(const QString &text)
{
    QString digits = text.trimmed();
    if (digits.startsWith(QLatin1Char('+')))
        digits.remove(0, 1);
    return digits.toLongLong();
}

qint64 idOf(const QJsonValue &value)
{
    return value.isString() ? integer(value.toString()) : value.toInteger();
}

QString now()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QList<QJsonObject> objects(const QJsonValue &array)
{
    QList<QJsonObject> rows;
    for (const QJsonValue &row : array.toArray())
        rows.append(row.toObject());
    return rows;
}

QJsonArray array(const QList<QJsonObject> &rows)
{
    QJsonArray result;
    for (const QJsonObject &row : rows)
        result.append(row);
    return result;
}

QJsonArray page(const QList<QJsonObject> &rows, const QString &pageNumber)
{
    // Page "3" starts at row 20 and takes rows 20 to 29; "0", "-2" or text that is no number count
    // as page 1; a page past the end is clamped to the list's size and comes back empty.
    const qsizetype first = (std::max<qint64>(integer(pageNumber), 1) - 1) * pageSize;
    return array(rows.mid(std::min(first, rows.size()), pageSize));
}

QList<QJsonObject> filtered(const QList<QJsonObject> &rows,
                            const std::function<bool(const QJsonObject &)> &keep)
{
    QList<QJsonObject> result;
    std::copy_if(rows.cbegin(), rows.cend(), std::back_inserter(result), keep);
    return result;
}

qsizetype indexOf(const QList<QJsonObject> &rows, const char *key, qint64 id)
{
    const auto found = std::find_if(rows.cbegin(), rows.cend(), [&](const QJsonObject &row) {
        return idOf(row[QLatin1String(key)]) == id;
    });
    // With several rows under the same id, the first one wins.
    return found == rows.cend() ? -1 : found - rows.cbegin();
}

qint64 nextId(const QList<QJsonObject> &rows, const char *key)
{
    // An empty list, or one whose ids all read as 0 or less, gives 1.
    qint64 highest = 0;
    for (const QJsonObject &row : rows)
        highest = std::max(highest, idOf(row[QLatin1String(key)]));
    return highest + 1;
}

TestServerState::Answer ok(const QJsonValue &data)
{
    return {true, data, QString()};
}

TestServerState::Answer refused(const QString &why)
{
    return {false, QJsonValue::Null, why};
}

} // namespace serverRows
