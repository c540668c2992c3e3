#include "platform/http/HttpClient.h"

#include "platform/app/LogText.h"
#include "platform/http/NetworkAccess.h"
#include "platform/http/ReplyDeadline.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <memory>
#include <optional>
#include <variant>

namespace platform {

namespace {

// The characters of a refused media type that its error message quotes.
constexpr qsizetype kMediaTypeLogLimit = 80;

// What one request carries from its start to its end. A child of the request's context, so that the
// transfer is aborted, silently, when the context goes; deleted later once the transfer has ended.
struct Transfer : QObject
{
    using QObject::QObject;

    HttpClient::Callbacks callbacks;
    QStringList acceptedContentTypes; // lower case
    std::chrono::milliseconds timeout;
    std::chrono::milliseconds deadline;
    qint64 received = 0;
    bool oversized = false; // cut off for its size
    std::unique_ptr<NetworkReply> reply;
    std::optional<ReplyDeadline> deadlineTimer; // declared after the reply, so it goes first
};

using Outcome = std::variant<QJsonValue, HttpError>;

bool isSendable(const QUrl &url)
{
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

void deliver(const HttpClient::Callbacks &callbacks, const Outcome &outcome)
{
    if (const auto *error = std::get_if<HttpError>(&outcome)) {
        if (callbacks.fail)
            callbacks.fail(*error);
    } else if (callbacks.completed) {
        callbacks.completed(std::get<QJsonValue>(outcome));
    }
}

Outcome classify(const Transfer &transfer, NetworkReply &reply)
{
    // The whole body may have come before its progress was told, when it is too late to abort.
    if (transfer.oversized || reply.bytesAvailable() > HttpClient::maxReplyBytes)
        return HttpError{HttpError::Code::Network, reply.status(),
                         QStringLiteral("A reply larger than %1 bytes").arg(HttpClient::maxReplyBytes)};
    const NetworkReply::Error error = reply.error();
    // Nothing but the transfer timeout or the deadline aborts a reply whose context still lives.
    if (error == NetworkReply::Error::Aborted || error == NetworkReply::Error::TimedOut)
        return HttpError{HttpError::Code::Timeout, 0,
                         transfer.deadlineTimer && transfer.deadlineTimer->hasPassed()
                             ? QStringLiteral("No whole reply within %1 ms").arg(transfer.deadline.count())
                             : QStringLiteral("Nothing received for %1 ms").arg(transfer.timeout.count())};
    const int status = reply.status();
    if (status != 0 && (status < 200 || status > 299))
        return HttpError{HttpError::Code::HttpStatus, status,
                         QStringLiteral("The server answered with status %1").arg(status)};
    // Only the error's name goes into the message: the network stack's own texts often quote the whole URL.
    if (error != NetworkReply::Error::None)
        return HttpError{HttpError::Code::Network, status,
                         QStringLiteral("Network error %1").arg(reply.errorName()),
                         error != NetworkReply::Error::Unreachable};

    const QByteArray body = reply.readAll();
    const QString mediaType =
        QString::fromLatin1(reply.header("Content-Type")).section(u';', 0, 0).trimmed().toLower();
    const bool accepted = transfer.acceptedContentTypes.contains(mediaType) ||
                          transfer.acceptedContentTypes.contains(QLatin1String("*/*"));
    if (body.trimmed().isEmpty() && (accepted || mediaType.isEmpty()))
        return QJsonValue(QJsonValue::Undefined);
    if (!accepted)
        return HttpError{HttpError::Code::ContentType, status,
                         mediaType.isEmpty() ? QStringLiteral("A reply without a media type")
                                             : QStringLiteral("A reply of the unaccepted media type \"%1\"")
                                                   .arg(escapedForLog(mediaType, kMediaTypeLogLimit))};
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return HttpError{HttpError::Code::InvalidJson, status,
                         QStringLiteral("The reply is not JSON: %1 at offset %2")
                             .arg(parseError.errorString())
                             .arg(parseError.offset)};
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

void progressed(Transfer &transfer, qint64 received, qint64 total)
{
    if (received > HttpClient::maxReplyBytes || total > HttpClient::maxReplyBytes) {
        // The flag comes first: aborting finishes the reply at once.
        transfer.oversized = true;
        transfer.reply->abort();
        return;
    }
    const qint64 chunk = received - transfer.received;
    if (chunk <= 0)
        return;
    transfer.received = received;
    // At the end of a body without a length the network stack reports the bytes read as the total; the
    // server never sent one.
    bool hasLength = false;
    transfer.reply->header("Content-Length").toLongLong(&hasLength);
    // A copy: a callback that deletes the context deletes the transfer with it.
    const HttpClient::Progress progress = transfer.callbacks.progress;
    if (progress)
        progress(chunk, received, total >= 0 && hasLength ? total : -1);
}

void end(Transfer *transfer)
{
    transfer->deleteLater();
    const Outcome outcome = classify(*transfer, *transfer->reply);
    // Taken out first: a callback that deletes the context deletes the transfer with it.
    const HttpClient::Callbacks callbacks = std::move(transfer->callbacks);
    deliver(callbacks, outcome);
}

// A body to post, with its media type.
struct Upload
{
    QByteArray body;
    QByteArray contentType;
};

void send(QObject *context, const QUrl &url, const std::optional<Upload> &upload,
          const QStringList &acceptedContentTypes, HttpClient::Callbacks callbacks,
          std::chrono::milliseconds timeout, std::chrono::milliseconds deadline,
          HttpClient::Delivery delivery)
{
    if (!context) {
        qWarning("HttpClient: a request without a context object is not sent");
        return;
    }

    if (!isSendable(url)) {
        // Later, like every other outcome, so the caller is never re-entered from inside its own call.
        QMetaObject::invokeMethod(
            context,
            [callbacks = std::move(callbacks)] {
                deliver(callbacks, HttpError{HttpError::Code::InvalidUrl, 0,
                                             QStringLiteral("Not an absolute http(s) URL"), false});
            },
            Qt::QueuedConnection);
        return;
    }

    auto *transfer = new Transfer(context);
    transfer->callbacks = std::move(callbacks);
    for (const QString &type : acceptedContentTypes)
        transfer->acceptedContentTypes.append(type.toLower());
    transfer->timeout = timeout;
    transfer->deadline = deadline;

    NetworkRequest request;
    request.url = url;
    request.transferTimeout = timeout;
    // Calls are independent of each other: no cookie is kept from one reply for the next request.
    request.cookies = false;
    request.sendOnce = delivery == HttpClient::Delivery::Once;
    if (upload) {
        request.method = NetworkRequest::Method::Post;
        request.body = upload->body;
        request.headers.append({QByteArrayLiteral("Content-Type"), upload->contentType});
        request.alwaysNetwork = true;
    }
    transfer->reply = NetworkAccess::start(
        request,
        {.readyRead = {},
         .progress = [transfer](qint64 received, qint64 total) { progressed(*transfer, received, total); },
         .finished = [transfer] { end(transfer); }});
    transfer->deadlineTimer.emplace(*transfer->reply, deadline);
}

} // namespace

QStringList HttpClient::jsonContentTypes()
{
    return {QStringLiteral("application/json"), QStringLiteral("text/json"),
            QStringLiteral("text/javascript")};
}

void HttpClient::get(QObject *context, const QUrl &url, Callbacks callbacks,
                     std::chrono::milliseconds timeout, std::chrono::milliseconds deadline, Delivery delivery)
{
    send(context, url, std::nullopt, jsonContentTypes(), std::move(callbacks), timeout, deadline, delivery);
}

void HttpClient::post(QObject *context, const QUrl &url, const QJsonDocument &body,
                      const QStringList &acceptedContentTypes, Callbacks callbacks,
                      std::chrono::milliseconds timeout, std::chrono::milliseconds deadline,
                      Delivery delivery)
{
    post(context, url, body.toJson(QJsonDocument::Compact), QByteArrayLiteral("application/json"),
         acceptedContentTypes, std::move(callbacks), timeout, deadline, delivery);
}

void HttpClient::post(QObject *context, const QUrl &url, const QByteArray &body,
                      const QByteArray &contentType, const QStringList &acceptedContentTypes,
                      Callbacks callbacks, std::chrono::milliseconds timeout,
                      std::chrono::milliseconds deadline, Delivery delivery)
{
    send(context, url, Upload{body, contentType}, acceptedContentTypes, std::move(callbacks), timeout,
         deadline, delivery);
}

} // namespace platform
