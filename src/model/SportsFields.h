#pragma once

#include <QJsonValue>
#include <QString>

// The sports fields a fields reply lists near a place, nearest first. Only the first one's id is read: the
// together runs are set up on it.
class SportsFields
{
public:
    SportsFields() = delete;

    // The id of the first field in the reply's "Data" as text; empty when "Data" is not an array or its first
    // element has no "FieldId".
    static QString firstFieldId(const QJsonValue &data);
};
