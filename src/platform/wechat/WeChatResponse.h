#pragma once

namespace platform {

// What the WeChat client answers a request with. The error codes are WeChat's own.
class WeChatResponse
{
public:
    static constexpr int success = 0;
    static constexpr int userCancelled = -2;
    static constexpr int sendFailed = -3;
    static constexpr int authDenied = -4;

    explicit WeChatResponse(int errorCode) : m_errorCode(errorCode) {}
    virtual ~WeChatResponse() = default;

    int errorCode() const { return m_errorCode; }

private:
    int m_errorCode;
};

} // namespace platform
