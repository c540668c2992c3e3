/*
 * Sorts a finished call into one of four kinds. An empty reply counts as unknown, and a successful
 * reply as done. Any other reply is refused and has its ErrMsg logged.
 */
#include "net/CallOutcome.h"

#include "net/ServerReply.h"
#include "net/ServerValue.h"
#include "platform/app/LogText.h"
#include "platform/http/HttpError.h"

#include <QDebug>

CallOutcome::Kind CallOutcome::of(const ServerReply &reply, const char *what)
{
    // Checked first, so an empty reply is never counted as done or refused.
    if (reply.isEmpty())
        return Kind::Unknown;
    if (reply.succeeded())
        return Kind::Done;
    qInfo().noquote() << what << "refused:" << platform::escapedForLog(ServerValue::toText(reply.errMsg()));
    return Kind::Refused;
}

CallOutcome::Kind CallOutcome::of(const platform::HttpError &error)
{
    // A transport error counts as not sent only when the request cannot have reached the server.
    return error.mayHaveReachedServer ? Kind::Unknown : Kind::NotSent;
}
