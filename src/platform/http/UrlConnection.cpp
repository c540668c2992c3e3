/*
 * Runs one GET on behalf of a delegate. start() checks its arguments and creates a connection
 * parented to the context, and begin() either queues an InvalidUrl failure or starts the transfer
 * through NetworkAccess under a ReplyDeadline. The reply's readyRead and finished callbacks feed
 * deliverData and end. The delegate hears the response once, before any data, and then at most one
 * of connectionFailed or connectionFinished. Each path that ends the connection schedules
 * deleteLater, and cancel() drops the reply and its deadline so that nothing more is heard.
 */
#include "platform/http/UrlConnection.h"

#include "platform/http/NetworkAccess.h"
#include "platform/http/ReplyDeadline.h"
#include "platform/http/UrlConnectionDelegate.h"

namespace platform {

namespace {

// Accepts only http and https URLs that have a host, so a relative path or "http:/x" never reaches
// the backend.
bool isSendable(const QUrl &url)
{
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

} // namespace

// Returns null and starts nothing when the context or the delegate is missing. Otherwise the
// context owns the connection as its Qt parent, so the connection dies with it.
UrlConnection *UrlConnection::start(QObject *context, const QUrl &url, UrlConnectionDelegate *delegate,
                                    std::chrono::milliseconds timeout, std::chrono::milliseconds deadline)
{
    if (!context || !delegate) {
        qWarning("UrlConnection: a request without a context or a delegate is not sent");
        return nullptr;
    }
    auto *connection = new UrlConnection(context, url, delegate, timeout, deadline);
    // No callback can come before start() returns: the invalid-URL case is queued, and
    // NetworkAccess calls nothing inside its own start.
    connection->begin();
    return connection;
}

UrlConnection::UrlConnection(QObject *context, const QUrl &url, UrlConnectionDelegate *delegate,
                             std::chrono::milliseconds timeout, std::chrono::milliseconds deadline)
    : QObject(context), m_url(url), m_delegate(delegate), m_timeout(timeout), m_deadline(deadline)
{}

UrlConnection::~UrlConnection() = default;

void UrlConnection::begin()
{
    if (!isSendable(m_url)) {
        // Queued so that the failure comes from the event loop. The call runs in this object's
        // context, so it is dropped if the connection is destroyed first.
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_delegate->connectionFailed(this, HttpError{HttpError::Code::InvalidUrl, 0,
                                                             QStringLiteral("Not an absolute http(s) URL")});
                deleteLater();
            },
            Qt::QueuedConnection);
        return;
    }
    NetworkRequest request;
    request.url = m_url;
    request.transferTimeout = m_timeout;
    // The callbacks capture this. They cannot outlive the connection, because m_reply owns their
    // reply, and a destroyed reply calls nothing.
    m_reply = NetworkAccess::start(
        request,
        {.readyRead = [this] { deliverData(*m_reply); }, .progress = {}, .finished = [this] { end(); }});
    // Armed right after the start, so the deadline also counts any time the transfer waits while
    // starts are held.
    m_deadlineTimer = std::make_unique<ReplyDeadline>(*m_reply, m_deadline);
}

void UrlConnection::cancel()
{
    // Only a running connection can be canceled; once end() has taken the reply, this does
    // nothing.
    if (!m_reply)
        return;
    // Destroyed, the reply is aborted and calls nothing.
    m_deadlineTimer.reset();
    m_reply.reset();
    deleteLater();
}

void UrlConnection::deliverResponse(NetworkReply &reply)
{
    // deliverData calls this for every piece and end() calls deliverData once more, so this flag
    // keeps the response callback to one.
    if (m_responseDelivered)
        return;
    m_responseDelivered = true;
    m_delegate->connectionReceivedResponse(this, reply.url(), reply.status());
}

void UrlConnection::deliverData(NetworkReply &reply)
{
    deliverResponse(reply);
    // readAll empties the reply's buffer, so each byte reaches the delegate once. An empty read
    // still sends the response but no data.
    const QByteArray data = reply.readAll();
    if (!data.isEmpty())
        m_delegate->connectionReceivedData(this, data);
}

void UrlConnection::end()
{
    // Kept until this call returns, while the connection reads as no longer running.
    const std::unique_ptr<NetworkReply> reply = std::move(m_reply);
    // Read before the deadline is destroyed; whether the abort came from it picks the message
    // below.
    const bool deadlinePassed = m_deadlineTimer->hasPassed();
    m_deadlineTimer.reset();
    // Only scheduled: the delegate is still called with this connection below.
    deleteLater();

    // The error picks one of three endings: a timeout, a network failure, or an answer with any
    // status.
    const NetworkReply::Error error = reply->error();
    // Nothing but the transfer timeout or the deadline aborts a reply that is still connected.
    if (error == NetworkReply::Error::Aborted || error == NetworkReply::Error::TimedOut) {
        // With the defaults, a deadline abort reads "No whole reply within 60000 ms" and an idle
        // timeout reads "Nothing received for 10000 ms".
        const QString message = deadlinePassed
                                    ? QStringLiteral("No whole reply within %1 ms").arg(m_deadline.count())
                                    : QStringLiteral("Nothing received for %1 ms").arg(m_timeout.count());
        m_delegate->connectionFailed(this, HttpError{HttpError::Code::Timeout, 0, message});
        return;
    }
    // Only the error's name: the network stack's own texts quote the URL, and with it the session token.
    if (reply->status() == 0 || error == NetworkReply::Error::Transport ||
        error == NetworkReply::Error::Unreachable) {
        m_delegate->connectionFailed(this,
                                     HttpError{HttpError::Code::Network, 0,
                                               QStringLiteral("Network error %1").arg(reply->errorName())});
        return;
    }
    // Any status is an answer; the delegate reads it from the response.
    deliverData(*reply);
    // Reached only with a status, including 4xx and 5xx answers that end as Answer errors. The
    // last deliverData hands over the remaining body first, so the delegate has all of it before
    // this call.
    m_delegate->connectionFinished(this);
}

} // namespace platform
