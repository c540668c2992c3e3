#pragma once

#include <QObject>
#include <chrono>

namespace platform {

class NetworkReply;

// A total time limit for a network transfer, on top of its transfer timeout. The transfer timeout only counts
// idle time, so a server that sends a byte now and then would hold a request open for ever; past its
// deadline the transfer is aborted, whatever is still arriving, and ends like a timed-out one. Destroying
// the deadline disarms it; it must go before its reply does.
class ReplyDeadline
{
public:
    // Aborts the reply when it has not finished `deadline` after this call.
    ReplyDeadline(NetworkReply &reply, std::chrono::milliseconds deadline);
    ReplyDeadline(const ReplyDeadline &) = delete;
    ReplyDeadline &operator=(const ReplyDeadline &) = delete;

    // Whether the reply was aborted by this deadline.
    bool hasPassed() const { return m_passed; }

private:
    bool m_passed = false;
    // The timer's context: nothing fires once the deadline is gone.
    QObject m_context;
};

} // namespace platform
