/*
 * Turns a verification call's Data into its done and wrong-code flags, each tested on its own.
 */
#include "model/MobileCheckAnswer.h"

#include "net/ServerValue.h"

MobileCheckAnswer MobileCheckAnswer::fromData(const QJsonValue &data)
{
    MobileCheckAnswer answer;
    answer.m_done = ServerValue::toInteger(data) == 1;
    answer.m_wrongCode = data.isString() && data.toString() == QStringLiteral("ErrCode");
    return answer;
}
