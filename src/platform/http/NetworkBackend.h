#pragma once

#include "platform/http/NetworkReply.h"
#include "platform/http/NetworkRequest.h"

#include <QtPlugin>
#include <memory>

namespace platform {

// HTTP on this machine. Its implementation lives in the network module (PluginModule "network"), so that
// starting the app does not load the network stack and the libraries under it; the platform reaches it
// through NetworkAccess, which decides when it is loaded.
class NetworkBackend
{
public:
    virtual ~NetworkBackend() = default;

    // Sends the request over the calling thread's own access manager (one per thread, kept while the thread
    // runs). Calls none of the callbacks inside this call.
    virtual std::unique_ptr<NetworkReply> start(const NetworkRequest &request,
                                                NetworkReply::Callbacks callbacks) = 0;

    // The network module's, loaded at the first call; null where the module cannot be loaded.
    static NetworkBackend *instance();
};

} // namespace platform

#define RUNQUEST_NETWORK_BACKEND_IID "runquest.platform.NetworkBackend/1"
Q_DECLARE_INTERFACE(platform::NetworkBackend, RUNQUEST_NETWORK_BACKEND_IID)
