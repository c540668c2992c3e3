#pragma once

#include <chrono>

class QNetworkReply;

namespace platform {

// A total time limit for a network reply, on top of Qt's transfer timeout. The transfer timeout only counts
// idle time, so a server that sends a byte now and then would hold a request open for ever; past its
// deadline the reply is aborted, whatever is still arriving, and ends like a timed-out one.
class ReplyDeadline
{
public:
    ReplyDeadline() = delete;

    // Aborts the reply when it has not finished `deadline` after this call.
    static void arm(QNetworkReply *reply, std::chrono::milliseconds deadline);
    // Whether the reply was aborted by its deadline.
    static bool hasPassed(const QNetworkReply &reply);
};

} // namespace platform
