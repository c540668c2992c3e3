#pragma once

#include "platform/http/NetworkReply.h"
#include "platform/http/NetworkRequest.h"

#include <QByteArray>
#include <QList>
#include <memory>

class QAbstractSocket;
class QObject;
class QTimer;

namespace platform {

// One HTTP/1.1 exchange on a connection of its own, for a request that must never leave twice. Qt's HTTP
// stack sends a request again by itself when its connection closes or resets before the answer's first
// byte, which repeats a purchase the server already took; here the request is written once, and whatever
// ends the connection before the whole answer (a close, a reset, the transfer timeout) ends the transfer as
// a failure. Redirects are never followed: the redirect is the answer.
//
// Errors: Unreachable while no byte of the request was written (no connection, TLS refused); after that
// Transport (closed, reset, a broken answer) or TimedOut, since the server may have acted. The body is
// read by its length, chunk by chunk, or up to the close; "Connection: close" is asked for, so nothing is
// kept for another request.
class OnceOnlyReply : public NetworkReply
{
public:
    OnceOnlyReply(const NetworkRequest &request, Callbacks callbacks);
    ~OnceOnlyReply() override;

    bool isFinished() const override { return m_state == State::Done; }
    int status() const override { return m_status; }
    QByteArray header(const QByteArray &name) const override;
    QUrl url() const override { return m_url; }
    qint64 bytesAvailable() const override { return m_body.size(); }
    QByteArray readAll() override;
    void abort() override { finish(Error::Aborted, QStringLiteral("OperationCanceledError")); }

    Error error() const override { return m_error; }
    QString errorName() const override { return m_errorName; }
    QString errorText() const override { return m_errorText.isEmpty() ? m_errorName : m_errorText; }

private:
    enum class State
    {
        Connecting,
        ReadingHead,
        ReadingBody,
        Done,
    };
    enum class Framing
    {
        Length,
        Chunked,
        UntilClose,
    };

    static QByteArray requestBytes(const NetworkRequest &request);
    // Disconnects the socket and the timer and aborts the connection.
    void stop();
    void restartIdle();
    void connected();
    void readSocket();
    void socketClosed();
    void socketFailed();
    // Reads what the buffer holds; false once the transfer has ended.
    bool parseHead();
    bool parseBody();
    bool parseChunks();
    void bodyReceived(const QByteArray &bytes);
    void finishAnswered();
    void finish(Error error, const QString &name, const QString &text = {});

    QUrl m_url;
    QByteArray m_request;
    std::chrono::milliseconds m_timeout;
    std::shared_ptr<const Callbacks> m_callbacks;
    // The socket's and the timer's parent and the context of their signals: disconnected when the transfer
    // ends, deleted later when this reply goes, since it may go inside one of their signals.
    QObject *m_owner;
    QAbstractSocket *m_socket = nullptr;
    QTimer *m_idle;

    State m_state = State::Connecting;
    bool m_written = false; // some of the request left
    QByteArray m_buffer;    // read and not yet parsed
    int m_status = 0;
    QList<std::pair<QByteArray, QByteArray>> m_headers;
    Framing m_framing = Framing::UntilClose;
    qint64 m_expected = -1;  // the body's announced length
    qint64 m_chunkLeft = -1; // bytes of the current chunk still to come; -1 before a chunk's size line
    qint64 m_received = 0;
    QByteArray m_body; // received and not yet read
    Error m_error = Error::None;
    QString m_errorName;
    QString m_errorText;
};

} // namespace platform
