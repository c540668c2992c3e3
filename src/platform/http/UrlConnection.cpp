#include "platform/http/UrlConnection.h"

#include "platform/http/ReplyDeadline.h"
#include "platform/http/UrlConnectionDelegate.h"

#include <QCoreApplication>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace platform {

namespace {

// URL connections run on the main thread only, so one manager serves them all.
QNetworkAccessManager *manager()
{
    static QPointer<QNetworkAccessManager> shared;
    if (!shared)
        shared = new QNetworkAccessManager(QCoreApplication::instance());
    return shared;
}

bool isSendable(const QUrl &url)
{
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

// Only the error's name: Qt's own texts quote the URL, and with it the session token.
QString networkErrorName(QNetworkReply::NetworkError error)
{
    const char *name = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error);
    return name ? QString::fromLatin1(name) : QString::number(int(error));
}

} // namespace

UrlConnection *UrlConnection::start(QObject *context, const QUrl &url, UrlConnectionDelegate *delegate,
                                    std::chrono::milliseconds timeout, std::chrono::milliseconds deadline)
{
    if (!context || !delegate) {
        qWarning("UrlConnection: a request without a context or a delegate is not sent");
        return nullptr;
    }
    auto *connection = new UrlConnection(context, url, delegate, timeout, deadline);
    connection->begin();
    return connection;
}

UrlConnection::UrlConnection(QObject *context, const QUrl &url, UrlConnectionDelegate *delegate,
                             std::chrono::milliseconds timeout, std::chrono::milliseconds deadline)
    : QObject(context), m_url(url), m_delegate(delegate), m_timeout(timeout), m_deadline(deadline)
{}

void UrlConnection::begin()
{
    if (!isSendable(m_url)) {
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
    QNetworkRequest request(m_url);
    request.setTransferTimeout(int(m_timeout.count()));
    m_reply = manager()->get(request);
    m_reply->setParent(this);
    ReplyDeadline::arm(m_reply, m_deadline);
    connect(m_reply, &QNetworkReply::readyRead, this, &UrlConnection::deliverData);
    connect(m_reply, &QNetworkReply::finished, this, &UrlConnection::end);
}

void UrlConnection::cancel()
{
    if (!m_reply)
        return;
    // Disconnected first: aborting finishes the reply at once.
    m_reply->disconnect(this);
    m_reply->abort();
    m_reply->deleteLater();
    m_reply = nullptr;
    deleteLater();
}

void UrlConnection::deliverResponse()
{
    if (m_responseDelivered)
        return;
    m_responseDelivered = true;
    m_delegate->connectionReceivedResponse(
        this, m_reply->url(), m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
}

void UrlConnection::deliverData()
{
    deliverResponse();
    const QByteArray data = m_reply->readAll();
    if (!data.isEmpty())
        m_delegate->connectionReceivedData(this, data);
}

void UrlConnection::end()
{
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->deleteLater();
    deleteLater();

    const QNetworkReply::NetworkError error = reply->error();
    // Nothing but the transfer timeout or the deadline aborts a reply that is still connected.
    if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError) {
        const QString message = ReplyDeadline::hasPassed(*reply)
                                    ? QStringLiteral("No whole reply within %1 ms").arg(m_deadline.count())
                                    : QStringLiteral("Nothing received for %1 ms").arg(m_timeout.count());
        m_delegate->connectionFailed(this, HttpError{HttpError::Code::Timeout, 0, message});
        return;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Qt numbers transport and proxy failures below 200; above are answers the server did give.
    const bool transportFailed =
        error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
    if (status == 0 || transportFailed) {
        m_delegate->connectionFailed(
            this, HttpError{HttpError::Code::Network, 0,
                            QStringLiteral("Network error %1").arg(networkErrorName(error))});
        return;
    }
    // Any status is an answer; the delegate reads it from the response.
    m_reply = reply;
    deliverData();
    m_reply = nullptr;
    m_delegate->connectionFinished(this);
}

} // namespace platform
