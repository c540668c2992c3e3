#include "platform/http/ReplyDeadline.h"

#include "platform/http/NetworkReply.h"

#include <QTimer>

namespace platform {

ReplyDeadline::ReplyDeadline(NetworkReply &reply, std::chrono::milliseconds deadline)
{
    QTimer::singleShot(deadline, &m_context, [this, &reply] {
        if (reply.isFinished())
            return;
        // The flag comes first: aborting finishes the reply at once, and its handler may delete this.
        m_passed = true;
        reply.abort();
    });
}

} // namespace platform
