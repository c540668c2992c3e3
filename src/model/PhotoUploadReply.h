#pragma once

#include <QJsonValue>

// The reply to a school run's photo upload, read whole: the photo is accepted only when "Success" is 1 and
// "Data" reads "上传成功".
class PhotoUploadReply
{
public:
    PhotoUploadReply() = delete;

    static bool accepted(const QJsonValue &reply);
};
