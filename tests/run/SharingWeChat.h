#pragma once

#include "platform/wechat/SimulatedWeChatClient.h"

#include <QByteArray>
#include <QImage>

// A simulated WeChat that keeps the last picture shared to the timeline and never answers by itself.
class SharingWeChat : public platform::SimulatedWeChatClient
{
public:
    explicit SharingWeChat(Mode mode) : SimulatedWeChatClient(mode, "wxtest", 3600 * 1000) {}
    bool sendImageToTimeline(const QImage &image, const QByteArray &data) override
    {
        thumbnail = image;
        png = data;
        return SimulatedWeChatClient::sendImageToTimeline(image, data);
    }
    QImage thumbnail;
    QByteArray png;
};
