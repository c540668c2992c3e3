/*
 * Reads the envelope's fields through ServerValue, so a missing field, a body that is not an
 * object or a field of the wrong type reads as undefined or 0 instead of failing.
 */
#include "net/ServerReply.h"

#include "net/ServerValue.h"

std::optional<ServerReply> ServerReply::fromBody(const QJsonValue &body)
{
    if (!body.isObject() && !body.isUndefined())
        return std::nullopt;
    return ServerReply(body);
}

bool ServerReply::succeeded() const
{
    // 1, "1" and true all count, and so does "1abc", whose leading integer is read.
    return ServerValue::toInteger(success()) == 1;
}

QJsonValue ServerReply::success() const
{
    return ServerValue::at(m_body, QStringLiteral("Success"));
}

QJsonValue ServerReply::data() const
{
    return ServerValue::at(m_body, QStringLiteral("Data"));
}

bool ServerReply::hasData() const
{
    return !ServerValue::isNone(data());
}

bool ServerReply::dataConfirms() const
{
    return ServerValue::toInteger(data()) == 1;
}

QJsonValue ServerReply::errMsg() const
{
    return ServerValue::at(m_body, QStringLiteral("ErrMsg"));
}
