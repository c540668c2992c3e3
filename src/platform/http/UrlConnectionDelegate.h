#pragma once

#include "platform/http/HttpError.h"

#include <QByteArray>
#include <QUrl>

namespace platform {

class UrlConnection;

// Told about one URL connection as it runs, on the main thread. A connection ends in exactly one of
// connectionFailed and connectionFinished; every callback has an empty default.
class UrlConnectionDelegate
{
public:
    virtual ~UrlConnectionDelegate() = default;

    // The server answered: the URL the reply came from (after redirects) and its HTTP status. Comes once,
    // before any data; also for a status outside 200-299, which is the delegate's to judge.
    virtual void connectionReceivedResponse(UrlConnection *connection, const QUrl &url, int status)
    {
        Q_UNUSED(connection)
        Q_UNUSED(url)
        Q_UNUSED(status)
    }
    // The next piece of the body, as it arrives.
    virtual void connectionReceivedData(UrlConnection *connection, const QByteArray &data)
    {
        Q_UNUSED(connection)
        Q_UNUSED(data)
    }
    // No answer: an invalid URL, a transport error, or nothing received within the timeout.
    virtual void connectionFailed(UrlConnection *connection, const HttpError &error)
    {
        Q_UNUSED(connection)
        Q_UNUSED(error)
    }
    // The whole body has arrived.
    virtual void connectionFinished(UrlConnection *connection) { Q_UNUSED(connection) }
};

} // namespace platform
