#pragma once

namespace platform {

class WeChatResponse;

// Takes the WeChat client's answers. The client calls it from within handleOpenUrl, on the main thread.
class WeChatResponseReceiver
{
public:
    virtual ~WeChatResponseReceiver() = default;
    virtual void onResponse(const WeChatResponse &response) = 0;
};

} // namespace platform
