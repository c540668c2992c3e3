/*
 * Reads an upload reply whole: acceptance needs both Success as 1 and the exact Data text.
 */
#include "model/PhotoUploadReply.h"

#include "net/ServerValue.h"

PhotoUploadReply PhotoUploadReply::fromReply(const QJsonValue &reply)
{
    return PhotoUploadReply(
        ServerValue::toInteger(ServerValue::at(reply, QStringLiteral("Success"))) == 1 &&
        ServerValue::toText(ServerValue::at(reply, QStringLiteral("Data"))) == QStringLiteral("上传成功"));
}
