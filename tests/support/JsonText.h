#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

// The JSON value a text holds, of any kind: an object, an array or a bare number, string or null. Read out of
// JSON text as a reply is, so numbers take the same road (and the same precision) as in a real reply.
inline QJsonValue parsedJson(const char *json)
{
    return QJsonDocument::fromJson(QByteArray("[") + json + "]").array().at(0);
}
