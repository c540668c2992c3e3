#pragma once

#include "platform/wechat/WeChatResponse.h"

#include <QString>

namespace platform {

// The answer to an authorisation request: a code only when the player approved (error code 0), and the
// state the request carried, so the app can tell its own request's answer from one it never asked for.
class WeChatAuthResponse : public WeChatResponse
{
public:
    WeChatAuthResponse(int errorCode, QString code, QString state)
        : WeChatResponse(errorCode), m_code(std::move(code)), m_state(std::move(state))
    {}

    QString code() const { return m_code; }
    QString state() const { return m_state; }

private:
    QString m_code;
    QString m_state;
};

} // namespace platform
