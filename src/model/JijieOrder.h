#pragma once

#include "model/ServerRecord.h"

#include <QList>
#include <optional>

// One gathering order (集结令) from one object of a reply's "Data": an invitation to meet at a place at a
// time. Every field is text as the server sent it (a number reads as its plain decimal), or empty when
// missing; the coordinate is the map's to read as numbers.
class JijieOrder : public ServerRecord
{
public:
    explicit JijieOrder(const QJsonValue &json = QJsonValue());

    // One order per object of an orders array, in the server's order; anything but an array gives none, and
    // an element that is not an object is skipped.
    static QList<JijieOrder> listFromJson(const QJsonValue &array);
    // The orders of a reply's "Data"; nullopt when it is not an array.
    static std::optional<QList<JijieOrder>> listFromData(const QJsonValue &data);

    QString ADRLat() const { return text("ADRLat"); }
    QString ADRLng() const { return text("ADRLng"); }
    QString ADRText() const { return text("ADRText"); }
    // Whether the record names an address at all, even an empty one.
    bool hasADRText() const { return !value(QStringLiteral("ADRText")).isUndefined(); }
    QString IIDD() const { return text("IIDD"); }
    QString JJDateTime() const { return text("JJDateTime"); }
    QString Title() const { return text("Title"); }
};
