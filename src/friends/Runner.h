#pragma once

#include "model/ServerRecord.h"

#include <QList>
#include <optional>

// One player of the runners list, from one element of the reply's "Data". The last time, position and mobile
// number are kept as sent but never shown (nor logged: they are another player's).
class Runner : public ServerRecord
{
public:
    explicit Runner(const QJsonValue &json = QJsonValue());

    // One runner per object of a runners array, in the server's order; anything but an array gives none, and
    // an element that is not an object is skipped.
    static QList<Runner> listFromJson(const QJsonValue &array);

    QString HeadImgUrl() const { return text("HeadImgUrl"); }
    QString LastTime() const { return text("LastTime"); }
    QString Lat() const { return text("Lat"); }
    QString Lng() const { return text("Lng"); }
    QString Mobile() const { return text("Mobile"); }
    QString NickName() const { return text("NickName"); }
    qint64 OldYears() const { return number("OldYears"); }
    // 1 male, 2 female.
    qint64 Sex() const { return number("Sex"); }
    qint64 UserID() const { return number("UserID"); }
    // The id as an id (ServerValue::toId): none for one sent as a fraction, a text that is no number, or none.
    std::optional<qint64> userId() const;
};
