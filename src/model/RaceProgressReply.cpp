/*
 * Reads a race progress Data as the runner's rank, through ServerValue.
 */
#include "model/RaceProgressReply.h"

#include "net/ServerValue.h"

RaceProgressReply RaceProgressReply::fromData(const QJsonValue &data)
{
    return {.rank = ServerValue::toInteger(data)};
}
