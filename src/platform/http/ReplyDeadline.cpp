#include "platform/http/ReplyDeadline.h"

#include <QNetworkReply>
#include <QTimer>

namespace platform {

namespace {

const char passedProperty[] = "platform.ReplyDeadline.passed";

} // namespace

void ReplyDeadline::arm(QNetworkReply *reply, std::chrono::milliseconds deadline)
{
    // Tied to the reply: a reply deleted before its deadline takes the timer with it.
    QTimer::singleShot(deadline, reply, [reply] {
        if (reply->isFinished())
            return;
        reply->setProperty(passedProperty, true);
        reply->abort();
    });
}

bool ReplyDeadline::hasPassed(const QNetworkReply &reply)
{
    return reply.property(passedProperty).toBool();
}

} // namespace platform
