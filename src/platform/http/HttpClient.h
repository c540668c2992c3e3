#pragma once

#include "platform/http/HttpError.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <QStringList>
#include <QUrl>
#include <chrono>
#include <functional>

class QObject;

namespace platform {

// JSON requests over one shared network access manager per thread. Every call stands alone: no cookies are
// kept or sent, nothing is retried or queued. A request sent with Delivery::Once leaves once at most, on a
// connection of its own, where the network stack would otherwise send it again by itself when its
// connection closes before the answer (HttpError::mayHaveReachedServer then says that it may have arrived).
//
// Callbacks come on the calling thread's event loop (the main thread, in the app) and only while the context
// object lives: when it is destroyed the transfer is aborted and nothing more is called. Any callback may be
// empty.
//
// A reply is received when its status is 200-299, its media type (compared without parameters or case) is one
// of the accepted ones, and its body parses as JSON; a blank body is received as none (undefined) when its
// media type is accepted or missing. Everything else, transport errors included, is a failure. A body larger
// than maxReplyBytes is cut off as it arrives (or as soon as its announced length says so) and fails as a
// network failure, so no reply can fill the memory or hold the window up while it parses.
class HttpClient
{
public:
    using Completed = std::function<void(const QJsonValue &reply)>;
    using Fail = std::function<void(const HttpError &error)>;
    // The bytes of the chunk just read, all bytes read so far, and the bytes expected (-1 when the server
    // sent no length).
    using Progress = std::function<void(qint64 chunkBytes, qint64 totalRead, qint64 totalExpected)>;

    struct Callbacks
    {
        Completed completed;
        Fail fail;
        Progress progress;
    };

    enum class Delivery
    {
        // The network stack may send the request again on a fresh connection when the first closed before
        // an answer: for reads, and for requests the server recognises when they come twice.
        MayRepeat,
        // Never more than once: for a request that changes what the server holds.
        Once,
    };

    // An idle transfer gives up after this long: a hung server must not leave the app waiting for ever.
    static constexpr std::chrono::milliseconds defaultTimeout{60000};
    // And a request that has not ended this long after it was sent gives up too, however steadily bytes
    // still trickle in. Both end in a Timeout failure.
    static constexpr std::chrono::milliseconds defaultDeadline{120000};

    // The largest reply body taken: the server's calls answer with some hundred kB at most, the map
    // catalogue with a few MB.
    static constexpr qint64 maxReplyBytes = 8 * 1024 * 1024;

    // "application/json", "text/json" and "text/javascript".
    static QStringList jsonContentTypes();

    // An invalid URL fails without reaching the network, and always later, never inside this call.
    static void get(QObject *context, const QUrl &url, Callbacks callbacks,
                    std::chrono::milliseconds timeout = defaultTimeout,
                    std::chrono::milliseconds deadline = defaultDeadline,
                    Delivery delivery = Delivery::MayRepeat);
    // Sends the body as "application/json"; the reply is accepted in the given media types only.
    static void post(QObject *context, const QUrl &url, const QJsonDocument &body,
                     const QStringList &acceptedContentTypes, Callbacks callbacks,
                     std::chrono::milliseconds timeout = defaultTimeout,
                     std::chrono::milliseconds deadline = defaultDeadline,
                     Delivery delivery = Delivery::MayRepeat);
    // Sends the bytes as they are, with that "Content-Type" header, never answered from a cache. Among the
    // accepted media types "*/*" stands for any, a reply without one included.
    static void post(QObject *context, const QUrl &url, const QByteArray &body, const QByteArray &contentType,
                     const QStringList &acceptedContentTypes, Callbacks callbacks,
                     std::chrono::milliseconds timeout = defaultTimeout,
                     std::chrono::milliseconds deadline = defaultDeadline,
                     Delivery delivery = Delivery::MayRepeat);
};

} // namespace platform
