#pragma once

#include "platform/http/NetworkReply.h"
#include "platform/http/NetworkRequest.h"

#include <memory>

namespace platform {

// Where the platform's HTTP transfers start, over the network module (NetworkBackend), which is loaded at the
// first transfer. Where it cannot be loaded, every transfer fails later as an Unreachable one, and the
// module's loader logs why once.
//
// An app that wants its window up before the network stack loads holds the starts until the window's first
// frame is drawn (holdStarts, then releaseStarts). Meanwhile a transfer started on the main thread is handed
// out at once but waits unsent, with status 0 and nothing to read; releaseStarts loads the module and sends
// every waiting transfer in the order they were started, within that call. A waiting transfer may be aborted
// or destroyed like any other. Transfers of other threads never wait. Without holdStarts nothing waits.
class NetworkAccess
{
public:
    NetworkAccess() = delete;

    // Calls none of the callbacks inside this call.
    static std::unique_ptr<NetworkReply> start(const NetworkRequest &request,
                                               NetworkReply::Callbacks callbacks);

    // For the main thread.
    static void holdStarts();
    static void releaseStarts();
    static bool startsHeld();
};

} // namespace platform
