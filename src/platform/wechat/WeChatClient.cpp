#include "platform/wechat/WeChatClient.h"

#include "platform/wechat/SimulatedWeChatClient.h"

#include <QCoreApplication>

namespace platform {

namespace {

std::unique_ptr<WeChatClient> &sharedClient()
{
    static std::unique_ptr<WeChatClient> client;
    return client;
}

// A client may hold timers and files, so it goes with the application object, not at static destruction.
void releaseSharedClient()
{
    sharedClient().reset();
}

} // namespace

WeChatClient &WeChatClient::shared()
{
    std::unique_ptr<WeChatClient> &client = sharedClient();
    if (!client)
        setShared(std::make_unique<SimulatedWeChatClient>(SimulatedWeChatClient::modeFromEnvironment()));
    return *client;
}

void WeChatClient::setShared(std::unique_ptr<WeChatClient> client)
{
    static bool releaseRegistered = false;
    if (!releaseRegistered) {
        qAddPostRoutine(releaseSharedClient);
        releaseRegistered = true;
    }
    sharedClient() = std::move(client);
}

} // namespace platform
