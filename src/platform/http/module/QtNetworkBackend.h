#pragma once

#include "platform/http/NetworkBackend.h"

#include <QObject>

namespace platform {

// The network module's root over Qt Network: each thread sends through an access manager of its own, made at
// its first request and deleted with the thread (on the main thread, with the application); a request to be
// sent once goes on a connection of its own (OnceOnlyReply), since Qt's stack resends a request whose
// connection closed before the answer. PluginModule loads it as the module "network".
class QtNetworkBackend : public QObject, public NetworkBackend
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID RUNQUEST_NETWORK_BACKEND_IID)
    Q_INTERFACES(platform::NetworkBackend)

public:
    std::unique_ptr<NetworkReply> start(const NetworkRequest &request,
                                        NetworkReply::Callbacks callbacks) override;
};

} // namespace platform
