#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>

namespace platform {

// One HTTP transfer under way, from NetworkAccess. Its callbacks come on the thread that started it, from the
// event loop; only abort() finishes it inside the call, so a handler may abort from a callback and hear
// `finished` at once. Destroying it aborts the transfer and calls nothing more, also from inside one of its
// own callbacks.
class NetworkReply
{
public:
    enum class Error
    {
        None,
        // Ended by abort().
        Aborted,
        // Nothing arrived within the request's transfer timeout.
        TimedOut,
        // The request never left: no connection (refused, host not found, a proxy or TLS failing first), or
        // the network module could not be loaded.
        Unreachable,
        // The transfer itself failed before a whole answer, after the request may have left: closed, reset.
        Transport,
        // The server's answer, or what came of it, is an error: a status outside 200-299, a broken reply.
        Answer,
    };

    struct Callbacks
    {
        // More of the body can be read.
        std::function<void()> readyRead;
        // The body's bytes received so far, and those expected (-1 while unknown).
        std::function<void(qint64 received, qint64 total)> progress;
        // Comes once, last.
        std::function<void()> finished;
    };

    virtual ~NetworkReply() = default;

    virtual bool isFinished() const = 0;
    // The HTTP status, 0 until one has come (and for a transfer that failed before an answer).
    virtual int status() const = 0;
    // A header of the answer by name (any case), empty when missing.
    virtual QByteArray header(const QByteArray &name) const = 0;
    // The URL the answer came from, after redirects.
    virtual QUrl url() const = 0;
    virtual qint64 bytesAvailable() const = 0;
    virtual QByteArray readAll() = 0;
    // Ends the transfer at once as Aborted; `finished` comes inside this call unless it came before.
    virtual void abort() = 0;

    virtual Error error() const = 0;
    // The error's name, never holding the URL (which may carry a session token); empty without an error.
    virtual QString errorName() const = 0;
    // The error as the network stack words it, which may quote the URL.
    virtual QString errorText() const = 0;
};

} // namespace platform
