#pragma once

#include <QJsonValue>

// The reply to a school run's photo upload, read whole: the photo is accepted only when "Success" is 1 and
// "Data" reads "上传成功".
class PhotoUploadReply
{
public:
    static PhotoUploadReply fromReply(const QJsonValue &reply);

    bool accepted() const { return m_accepted; }

private:
    explicit PhotoUploadReply(bool accepted) : m_accepted(accepted) {}

    bool m_accepted;
};
