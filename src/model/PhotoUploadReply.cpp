#include "model/PhotoUploadReply.h"

#include "net/ServerValue.h"

bool PhotoUploadReply::accepted(const QJsonValue &reply)
{
    return ServerValue::toInteger(ServerValue::at(reply, QStringLiteral("Success"))) == 1 &&
           ServerValue::toText(ServerValue::at(reply, QStringLiteral("Data"))) == QStringLiteral("上传成功");
}
