/*
 * Reads the success flag in a stage-change reply's own "Data", leaving the answer to the envelope
 * when that flag is absent.
 */
#include "model/GameStationReply.h"

#include "net/ServerValue.h"

std::optional<bool> GameStationReply::setIn(const QJsonValue &data)
{
    const QJsonValue success = ServerValue::at(data, QStringLiteral("Success"));
    if (ServerValue::isNone(success))
        return std::nullopt;
    return ServerValue::toInteger(success) == 1;
}
