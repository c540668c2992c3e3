#pragma once

#include "model/ServerRecord.h"
#include "platform/map/Coordinate.h"

#include <QList>

// One together run on a sports field, as the server describes the run it has just created. The scalar fields
// keep the server's number or text as sent, or nothing; `Points` keeps the coordinates of the field's route
// points, none when a point lacks its latitude or longitude. A record is never changed once made.
class RuningTogetherInfo : public ServerRecord
{
public:
    explicit RuningTogetherInfo(const QJsonValue &json = QJsonValue());

    QString CreateTime() const { return text("CreateTime"); }
    qint64 FieldId() const { return number("FieldId"); }
    QString FieldName() const { return text("FieldName"); }
    qint64 IsValue() const { return number("IsValue"); }
    QString NickName() const { return text("NickName"); }
    const QList<platform::Coordinate> &Points() const { return m_points; }
    qint64 Routes() const { return number("Routes"); }
    // 2 for a treasure run, anything else a free run.
    qint64 Types() const { return number("Types"); }
    qint64 UserId() const { return number("UserId"); }
    qint64 YPCounts() const { return number("YPCounts"); }
    // The run's id as text (its share link and its report name it); empty when the server sent none.
    QString YPID() const { return text("YPID"); }

private:
    QList<platform::Coordinate> m_points;
};
