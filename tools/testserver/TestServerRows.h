#pragma once
// What every area of the local server reads its calls and rows with: numbers and ids as the app sends them,
// rows of JSON objects, pages of them, and the two kinds of answer.

#include "TestServerState.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <functional>

namespace serverRows {

// A number from a query value: a leading plus sign (the shops send "+1000") and surrounding blanks are
// allowed, and anything that is not a number reads as 0.
qint64 integer(const QString &text);
// Ids arrive as numbers or as texts, depending on the record.
qint64 idOf(const QJsonValue &value);
QString now();
QList<QJsonObject> objects(const QJsonValue &array);
QJsonArray array(const QList<QJsonObject> &rows);
// The rows of a page of ten, counted from 1.
QJsonArray page(const QList<QJsonObject> &rows, const QString &pageNumber);
QList<QJsonObject> filtered(const QList<QJsonObject> &rows,
                            const std::function<bool(const QJsonObject &)> &keep);
// -1 when no row has that id under that key.
qsizetype indexOf(const QList<QJsonObject> &rows, const char *key, qint64 id);
qint64 nextId(const QList<QJsonObject> &rows, const char *key);
TestServerState::Answer ok(const QJsonValue &data);
TestServerState::Answer refused(const QString &why);

} // namespace serverRows
