/*
 * Picks the first listed field's FieldId out of Data, as text.
 */
#include "model/SportsFields.h"

#include "net/ServerValue.h"

QString SportsFields::firstFieldId(const QJsonValue &data)
{
    return ServerValue::toText(ServerValue::at(ServerValue::at(data, 0), QStringLiteral("FieldId")));
}
