#pragma once

#include "platform/wechat/SimulatedWeChatClient.h"

#include <QList>
#include <utility>

// A simulated WeChat that keeps the requests it was given and never answers by itself.
class RecordingWeChat : public platform::SimulatedWeChatClient
{
public:
    explicit RecordingWeChat(Mode mode) : SimulatedWeChatClient(mode, "wxtest", 3600 * 1000) {}
    bool sendAuthRequest(const QString &scope, const QString &state) override
    {
        requests.push_back({scope, state});
        return SimulatedWeChatClient::sendAuthRequest(scope, state);
    }
    QList<std::pair<QString, QString>> requests;
};
