#pragma once

#include "platform/wechat/WeChatResponse.h"

namespace platform {

// The answer to a message sent to the timeline: the error code says sent, cancelled or failed.
class WeChatShareResponse : public WeChatResponse
{
public:
    using WeChatResponse::WeChatResponse;
};

} // namespace platform
