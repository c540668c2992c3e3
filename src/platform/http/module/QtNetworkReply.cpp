#include "platform/http/module/QtNetworkReply.h"

#include <QMetaEnum>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace platform {

QtNetworkReply::QtNetworkReply(QNetworkReply *reply, Callbacks callbacks)
    : m_reply(reply), m_callbacks(std::make_shared<const Callbacks>(std::move(callbacks)))
{
    // Each handler keeps its callbacks alive while it runs and touches nothing of this object after.
    const std::shared_ptr<const Callbacks> &shared = m_callbacks;
    QObject::connect(reply, &QNetworkReply::readyRead, &m_receiver, [callbacks = shared] {
        if (callbacks->readyRead)
            callbacks->readyRead();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, &m_receiver,
                     [callbacks = shared](qint64 received, qint64 total) {
                         if (callbacks->progress)
                             callbacks->progress(received, total);
                     });
    QObject::connect(reply, &QNetworkReply::finished, &m_receiver, [callbacks = shared] {
        if (callbacks->finished)
            callbacks->finished();
    });
}

QtNetworkReply::~QtNetworkReply()
{
    if (!m_reply)
        return;
    // Disconnected first: aborting finishes the reply at once.
    QObject::disconnect(m_reply, nullptr, &m_receiver, nullptr);
    m_reply->abort();
    m_reply->deleteLater();
}

bool QtNetworkReply::isFinished() const
{
    return !m_reply || m_reply->isFinished();
}

int QtNetworkReply::status() const
{
    return m_reply ? m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
}

QByteArray QtNetworkReply::header(const QByteArray &name) const
{
    return m_reply ? m_reply->rawHeader(name) : QByteArray();
}

QUrl QtNetworkReply::url() const
{
    return m_reply ? m_reply->url() : QUrl();
}

qint64 QtNetworkReply::bytesAvailable() const
{
    return m_reply ? m_reply->bytesAvailable() : 0;
}

QByteArray QtNetworkReply::readAll()
{
    return m_reply ? m_reply->readAll() : QByteArray();
}

void QtNetworkReply::abort()
{
    if (m_reply)
        m_reply->abort();
}

NetworkReply::Error QtNetworkReply::error() const
{
    if (!m_reply)
        return Error::Aborted;
    const QNetworkReply::NetworkError error = m_reply->error();
    switch (error) {
    case QNetworkReply::NoError:
        return Error::None;
    case QNetworkReply::OperationCanceledError:
        return Error::Aborted;
    case QNetworkReply::TimeoutError:
        return Error::TimedOut;
    // Failures before a connection stood, so before any byte of the request could leave.
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return Error::Unreachable;
    default:
        // Qt numbers transport, TLS and proxy failures below 200; above are answers the server did give.
        return error < QNetworkReply::ContentAccessDenied ? Error::Transport : Error::Answer;
    }
}

QString QtNetworkReply::errorName() const
{
    if (!m_reply)
        return QStringLiteral("OperationCanceledError");
    const QNetworkReply::NetworkError error = m_reply->error();
    if (error == QNetworkReply::NoError)
        return {};
    // Only the name: Qt's own texts often quote the whole URL.
    const char *name = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error);
    return name ? QString::fromLatin1(name) : QString::number(int(error));
}

QString QtNetworkReply::errorText() const
{
    return m_reply ? m_reply->errorString() : QStringLiteral("Operation canceled");
}

} // namespace platform
