#include "platform/http/HttpClient.h"

#include "platform/http/ReplyDeadline.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QThread>
#include <memory>
#include <optional>

namespace platform {

namespace {

// What one request carries from its start to its end.
struct Transfer
{
    HttpClient::Callbacks callbacks;
    QStringList acceptedContentTypes; // lower case
    std::chrono::milliseconds timeout;
    std::chrono::milliseconds deadline;
    qint64 received = 0;
    bool dropped = false;   // the context died: nothing may be called any more
    bool oversized = false; // cut off for its size
};

QNetworkAccessManager *sharedManager()
{
    thread_local QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        manager = new QNetworkAccessManager;
        QCoreApplication *application = QCoreApplication::instance();
        if (application && application->thread() == QThread::currentThread())
            manager->setParent(application);
        else
            QObject::connect(QThread::currentThread(), &QThread::finished, manager, &QObject::deleteLater);
    }
    return manager;
}

bool isSendable(const QUrl &url)
{
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

void fail(const Transfer &transfer, HttpError::Code code, int httpStatus, const QString &message)
{
    if (transfer.callbacks.fail)
        transfer.callbacks.fail(HttpError{code, httpStatus, message});
}

void complete(const Transfer &transfer, const QJsonValue &reply)
{
    if (transfer.callbacks.completed)
        transfer.callbacks.completed(reply);
}

// Only the error's name goes into the message: Qt's own error texts often quote the whole URL.
QString networkErrorName(QNetworkReply::NetworkError error)
{
    const char *name = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error);
    return name ? QString::fromLatin1(name) : QString::number(int(error));
}

void classify(const Transfer &transfer, QNetworkReply &reply)
{
    // The whole body may have come before its progress was told, when it is too late to abort.
    if (transfer.oversized || reply.bytesAvailable() > HttpClient::maxReplyBytes) {
        fail(transfer, HttpError::Code::Network,
             reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
             QStringLiteral("A reply larger than %1 bytes").arg(HttpClient::maxReplyBytes));
        return;
    }
    const QNetworkReply::NetworkError error = reply.error();
    // Nothing but the transfer timeout or the deadline aborts a reply whose context still lives.
    if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError) {
        fail(transfer, HttpError::Code::Timeout, 0,
             ReplyDeadline::hasPassed(reply)
                 ? QStringLiteral("No whole reply within %1 ms").arg(transfer.deadline.count())
                 : QStringLiteral("Nothing received for %1 ms").arg(transfer.timeout.count()));
        return;
    }
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 0 && (status < 200 || status > 299)) {
        fail(transfer, HttpError::Code::HttpStatus, status,
             QStringLiteral("The server answered with status %1").arg(status));
        return;
    }
    if (error != QNetworkReply::NoError) {
        fail(transfer, HttpError::Code::Network, status,
             QStringLiteral("Network error %1").arg(networkErrorName(error)));
        return;
    }

    const QByteArray body = reply.readAll();
    const QString mediaType =
        QString::fromLatin1(reply.rawHeader("Content-Type")).section(u';', 0, 0).trimmed().toLower();
    const bool accepted = transfer.acceptedContentTypes.contains(mediaType) ||
                          transfer.acceptedContentTypes.contains(QLatin1String("*/*"));
    if (body.trimmed().isEmpty() && (accepted || mediaType.isEmpty())) {
        complete(transfer, QJsonValue(QJsonValue::Undefined));
        return;
    }
    if (!accepted) {
        fail(transfer, HttpError::Code::ContentType, status,
             mediaType.isEmpty()
                 ? QStringLiteral("A reply without a media type")
                 : QStringLiteral("A reply of the unaccepted media type \"%1\"").arg(mediaType.left(80)));
        return;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        fail(transfer, HttpError::Code::InvalidJson, status,
             QStringLiteral("The reply is not JSON: %1 at offset %2")
                 .arg(parseError.errorString())
                 .arg(parseError.offset));
        return;
    }
    complete(transfer, document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()));
}

void reportProgress(Transfer &transfer, const QNetworkReply &reply, qint64 received, qint64 total)
{
    const qint64 chunk = received - transfer.received;
    if (transfer.dropped || chunk <= 0)
        return;
    transfer.received = received;
    // At the end of a body without a length Qt reports the bytes read as the total; the server never sent
    // one.
    const bool sized = total >= 0 && reply.header(QNetworkRequest::ContentLengthHeader).isValid();
    if (transfer.callbacks.progress)
        transfer.callbacks.progress(chunk, received, sized ? total : -1);
}

// A body to post, with its media type.
struct Upload
{
    QByteArray body;
    QByteArray contentType;
};

void send(QObject *context, const QUrl &url, const std::optional<Upload> &upload,
          const QStringList &acceptedContentTypes, HttpClient::Callbacks callbacks,
          std::chrono::milliseconds timeout, std::chrono::milliseconds deadline)
{
    if (!context) {
        qWarning("HttpClient: a request without a context object is not sent");
        return;
    }
    auto transfer = std::make_shared<Transfer>();
    transfer->callbacks = std::move(callbacks);
    for (const QString &type : acceptedContentTypes)
        transfer->acceptedContentTypes.append(type.toLower());
    transfer->timeout = timeout;
    transfer->deadline = deadline;

    if (!isSendable(url)) {
        // Later, like every other outcome, so the caller is never re-entered from inside its own call.
        QMetaObject::invokeMethod(
            context,
            [transfer] {
                fail(*transfer, HttpError::Code::InvalidUrl, 0,
                     QStringLiteral("Not an absolute http(s) URL"));
            },
            Qt::QueuedConnection);
        return;
    }

    QNetworkRequest request(url);
    request.setTransferTimeout(int(timeout.count()));
    // Calls are independent of each other: no cookie is kept from one reply for the next request.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    QNetworkReply *reply = nullptr;
    if (upload) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, upload->contentType);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        reply = sharedManager()->post(request, upload->body);
    } else {
        reply = sharedManager()->get(request);
    }
    ReplyDeadline::arm(reply, deadline);

    // The flag comes first: aborting finishes the reply at once, while the context is half destroyed.
    QObject::connect(context, &QObject::destroyed, reply, [transfer, reply] {
        transfer->dropped = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [transfer, reply](qint64 received, qint64 total) {
                         if (received > HttpClient::maxReplyBytes || total > HttpClient::maxReplyBytes) {
                             // The flag comes first: aborting finishes the reply at once.
                             transfer->oversized = true;
                             reply->abort();
                             return;
                         }
                         reportProgress(*transfer, *reply, received, total);
                     });
    QObject::connect(reply, &QNetworkReply::finished, reply, [transfer, reply] {
        reply->deleteLater();
        if (!transfer->dropped)
            classify(*transfer, *reply);
    });
}

} // namespace

QStringList HttpClient::jsonContentTypes()
{
    return {QStringLiteral("application/json"), QStringLiteral("text/json"),
            QStringLiteral("text/javascript")};
}

void HttpClient::get(QObject *context, const QUrl &url, Callbacks callbacks,
                     std::chrono::milliseconds timeout, std::chrono::milliseconds deadline)
{
    send(context, url, std::nullopt, jsonContentTypes(), std::move(callbacks), timeout, deadline);
}

void HttpClient::post(QObject *context, const QUrl &url, const QJsonDocument &body,
                      const QStringList &acceptedContentTypes, Callbacks callbacks,
                      std::chrono::milliseconds timeout, std::chrono::milliseconds deadline)
{
    post(context, url, body.toJson(QJsonDocument::Compact), QByteArrayLiteral("application/json"),
         acceptedContentTypes, std::move(callbacks), timeout, deadline);
}

void HttpClient::post(QObject *context, const QUrl &url, const QByteArray &body,
                      const QByteArray &contentType, const QStringList &acceptedContentTypes,
                      Callbacks callbacks, std::chrono::milliseconds timeout,
                      std::chrono::milliseconds deadline)
{
    send(context, url, Upload{body, contentType}, acceptedContentTypes, std::move(callbacks), timeout,
         deadline);
}

} // namespace platform
