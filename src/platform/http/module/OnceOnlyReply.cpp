/*
 * Carries one HTTP/1.1 request over a connection of its own. The constructor builds the request
 * bytes, opens a TCP or TLS socket and arms an idle timer, and connected() writes the request.
 * readSocket() buffers what arrives and passes it through parseHead() and then parseBody(), which
 * frames the body by chunks, by Content-Length or by the connection's close. Answers and failures
 * end in finish(), which marks the reply Done, stops the socket and calls finished. The socket and
 * the timer belong to m_owner, which is deleted later. A weak copy of the callbacks tells each
 * parser whether a handler destroyed the reply.
 */
#include "platform/http/module/OnceOnlyReply.h"

#include <QMetaEnum>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

namespace platform {

namespace {

// An answer's head longer than this is not HTTP worth reading.
constexpr qsizetype maxHeadBytes = 64 * 1024;
// Nor is a chunk's size line.
constexpr qsizetype maxChunkLineBytes = 1024;

// One name for every answer that cannot be parsed; the detail goes in the error text.
const QString brokenAnswerName = QStringLiteral("ProtocolFailure");

QString socketErrorName(QAbstractSocket::SocketError error)
{
    // Gives the enum's key, such as "HostNotFoundError", and falls back to the number when the
    // value has no key.
    const char *name = QMetaEnum::fromType<QAbstractSocket::SocketError>().valueToKey(error);
    return name ? QString::fromLatin1(name) : QString::number(int(error));
}

} // namespace

OnceOnlyReply::OnceOnlyReply(const NetworkRequest &request, Callbacks callbacks)
    : m_url(request.url), m_request(requestBytes(request)), m_timeout(request.transferTimeout),
      m_callbacks(std::make_shared<const Callbacks>(std::move(callbacks))), m_owner(new QObject),
      m_idle(new QTimer(m_owner))
{
    const bool secure = m_url.scheme() == QLatin1String("https");
    const quint16 port = quint16(m_url.port(secure ? 443 : 80));
    // For https the connection counts as made only once the socket is encrypted, so connected()
    // writes the request after the TLS handshake.
    if (secure) {
        auto *socket = new QSslSocket(m_owner);
        QObject::connect(socket, &QSslSocket::encrypted, m_owner, [this] { connected(); });
        m_socket = socket;
    } else {
        m_socket = new QTcpSocket(m_owner);
        QObject::connect(m_socket, &QAbstractSocket::connected, m_owner, [this] { connected(); });
    }
    // Every handler runs in m_owner's context, so stop() cuts them all with one disconnect.
    QObject::connect(m_socket, &QIODevice::readyRead, m_owner, [this] { readSocket(); });
    QObject::connect(m_socket, &QIODevice::bytesWritten, m_owner, [this] { restartIdle(); });
    QObject::connect(m_socket, &QAbstractSocket::disconnected, m_owner, [this] { socketClosed(); });
    QObject::connect(m_socket, &QAbstractSocket::errorOccurred, m_owner, [this] { socketFailed(); });
    // Single shot, restarted by each write and read, so it measures idle time rather than the
    // whole transfer.
    m_idle->setSingleShot(true);
    m_idle->setInterval(m_timeout);
    QObject::connect(m_idle, &QTimer::timeout, m_owner,
                     [this] { finish(Error::TimedOut, QStringLiteral("TimeoutError")); });

    if (secure)
        static_cast<QSslSocket *>(m_socket)->connectToHostEncrypted(m_url.host(), port);
    else
        m_socket->connectToHost(m_url.host(), port);
    // Armed before the connection exists, so a host that never completes the handshake also times
    // out.
    restartIdle();
}

OnceOnlyReply::~OnceOnlyReply()
{
    // Handlers are cut first, so aborting the socket cannot call back into a reply being
    // destroyed.
    stop();
    // Later: this reply may go inside one of the socket's own signals.
    m_owner->deleteLater();
}

void OnceOnlyReply::stop()
{
    // Nothing is heard from here on.
    QObject::disconnect(m_socket, nullptr, m_owner, nullptr);
    QObject::disconnect(m_idle, nullptr, m_owner, nullptr);
    m_idle->stop();
    // With the handlers already cut, the socket's disconnected signal reaches nothing here.
    m_socket->abort();
}

void OnceOnlyReply::restartIdle()
{
    // A zero timeout leaves the timer off, and once the reply is Done nothing restarts it.
    if (m_timeout.count() > 0 && m_state != State::Done)
        m_idle->start();
}

QByteArray OnceOnlyReply::requestBytes(const NetworkRequest &request)
{
    QByteArray target = request.url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (request.url.hasQuery())
        target += '?' + request.url.query(QUrl::FullyEncoded).toLatin1();
    QByteArray host = request.url.host(QUrl::FullyEncoded).toLatin1();
    // An IPv6 literal needs brackets in the Host header.
    if (host.contains(':'))
        host = '[' + host + ']';
    const bool secure = request.url.scheme() == QLatin1String("https");
    const int port = request.url.port();
    if (port >= 0 && port != (secure ? 443 : 80))
        host += ':' + QByteArray::number(port);

    const bool post = request.method == NetworkRequest::Method::Post;
    // Connection: close makes the server end the connection after its answer, which frames a body
    // that has no length. Identity asks for an unencoded body, since nothing here decodes one.
    QByteArray bytes = (post ? "POST " : "GET ") + target + " HTTP/1.1\r\nHost: " + host +
                       "\r\nConnection: close\r\nAccept-Encoding: identity\r\n";
    for (const auto &[name, value] : request.headers)
        bytes += name + ": " + value + "\r\n";
    // Sent for every POST, as 0 when the body is empty.
    if (post)
        bytes += "Content-Length: " + QByteArray::number(request.body.size()) + "\r\n";
    bytes += "\r\n";
    if (post)
        bytes += request.body;
    return bytes;
}

QByteArray OnceOnlyReply::header(const QByteArray &name) const
{
    // Linear, case-insensitive search; when a header repeats, the first one wins.
    for (const auto &[key, value] : m_headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

QByteArray OnceOnlyReply::readAll()
{
    // Hands over the body buffered so far and leaves the buffer empty, so each byte is read once.
    return std::exchange(m_body, {});
}

void OnceOnlyReply::connected()
{
    // Only the first connected signal writes the request.
    if (m_state != State::Connecting)
        return;
    m_state = State::ReadingHead;
    // From here on the server may act on the request, whatever becomes of the answer.
    m_written = true;
    m_socket->write(m_request);
}

void OnceOnlyReply::readSocket()
{
    // Bytes that arrive before the request is written, or after the end, are left unread.
    if (m_state == State::Done || m_state == State::Connecting)
        return;
    m_buffer += m_socket->readAll();
    restartIdle();
    // The head may complete within this read, and whatever follows it in the buffer goes to the
    // body parser at once.
    if (m_state == State::ReadingHead && !parseHead())
        return;
    if (m_state == State::ReadingBody)
        parseBody();
}

bool OnceOnlyReply::parseHead()
{
    while (m_state == State::ReadingHead) {
        // This loops because a 1xx head may be followed in the same buffer by the real one, as in
        // "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK...".
        const qsizetype end = m_buffer.indexOf("\r\n\r\n");
        if (end < 0) {
            // More than 64 KiB without the blank line ends the reply as a broken answer; anything
            // shorter waits for more bytes.
            if (m_buffer.size() > maxHeadBytes)
                finish(Error::Answer, brokenAnswerName, QStringLiteral("An answer's head without an end"));
            return m_state != State::Done;
        }
        const QList<QByteArray> lines = m_buffer.left(end).split('\n');
        // Removing end + 4 bytes drops the blank line too, leaving the buffer at the body's first
        // byte.
        m_buffer.remove(0, end + 4);

        const QList<QByteArray> statusLine = lines.first().trimmed().split(' ');
        bool isNumber = false;
        const int status = statusLine.value(1).toInt(&isNumber);
        // For "HTTP/1.1 404 Not Found" the second word gives 404. A missing word, a non-number or
        // anything outside 100-999 is refused.
        if (!statusLine.first().startsWith("HTTP/1.") || !isNumber || status < 100 || status > 999) {
            finish(Error::Answer, brokenAnswerName, QStringLiteral("Not an HTTP status line"));
            return false;
        }
        // An interim answer ("100 Continue") comes before the real one.
        if (status < 200)
            continue;
        m_status = status;
        // Each line still ends in \r until it is trimmed. Lines with no colon, or starting with
        // one, are dropped.
        for (qsizetype index = 1; index < lines.size(); ++index) {
            const QByteArray &line = lines.at(index);
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                m_headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
        // Chunked is checked first, so it wins when both headers come.
        if (header("Transfer-Encoding").toLower().contains("chunked")) {
            m_framing = Framing::Chunked;
        } else if (const QByteArray length = header("Content-Length"); !length.isEmpty()) {
            bool valid = false;
            m_expected = length.toLongLong(&valid);
            // A Content-Length such as "abc" or "-1" ends the reply as broken.
            if (!valid || m_expected < 0) {
                finish(Error::Answer, brokenAnswerName, QStringLiteral("An unreadable Content-Length"));
                return false;
            }
            m_framing = Framing::Length;
        }
        m_state = State::ReadingBody;
        // 204 and 304 carry no body, and neither does a Content-Length of 0, so the answer ends
        // here without waiting for the close.
        if (status == 204 || status == 304 || (m_framing == Framing::Length && m_expected == 0)) {
            finishAnswered();
            return false;
        }
    }
    return m_state != State::Done;
}

bool OnceOnlyReply::parseBody()
{
    switch (m_framing) {
    case Framing::Chunked:
        return parseChunks();
    case Framing::Length: {
        // Takes no more than the bytes still expected: with 10 expected, 4 received and 9
        // buffered, 6 go out and the other 3 are dropped.
        const QByteArray bytes = m_buffer.left(m_expected - m_received);
        m_buffer.clear();
        // Expires when a handler destroys this reply, after which no member may be touched.
        const std::weak_ptr<const Callbacks> alive = m_callbacks;
        if (!bytes.isEmpty())
            bodyReceived(bytes);
        if (alive.expired() || m_state == State::Done)
            return false;
        if (m_received == m_expected)
            finishAnswered();
        return m_state != State::Done;
    }
    // Everything buffered counts as body; socketClosed() ends the answer.
    case Framing::UntilClose:
        if (!m_buffer.isEmpty())
            bodyReceived(std::exchange(m_buffer, {}));
        return true;
    }
    return true;
}

bool OnceOnlyReply::parseChunks()
{
    const std::weak_ptr<const Callbacks> alive = m_callbacks;
    while (m_state == State::ReadingBody) {
        // m_chunkLeft is -2 while waiting for the CRLF after a chunk's data, -1 while waiting for
        // a size line, and otherwise the data bytes still owed.
        if (m_chunkLeft == -2) {
            // The line break after a chunk's data.
            if (m_buffer.size() < 2)
                return true;
            m_buffer.remove(0, 2);
            m_chunkLeft = -1;
        }
        if (m_chunkLeft == -1) {
            const qsizetype end = m_buffer.indexOf("\r\n");
            if (end < 0) {
                if (m_buffer.size() > maxChunkLineBytes)
                    finish(Error::Answer, brokenAnswerName,
                           QStringLiteral("A chunk's size line without an end"));
                return m_state != State::Done;
            }
            bool valid = false;
            // Extensions after ';' are ignored and the size is read as hex, so "1a;x=y" gives 26.
            const qint64 size = m_buffer.left(end).split(';').first().trimmed().toLongLong(&valid, 16);
            m_buffer.remove(0, end + 2);
            if (!valid || size < 0) {
                finish(Error::Answer, brokenAnswerName, QStringLiteral("An unreadable chunk size"));
                return false;
            }
            if (size == 0) {
                // The last chunk; any trailer goes with the closed connection.
                finishAnswered();
                return false;
            }
            m_chunkLeft = size;
        }
        // A chunk may arrive in parts, and m_chunkLeft carries the count across reads.
        if (m_buffer.isEmpty())
            return true;
        // With 26 owed and 10 buffered, 10 go out and 16 stay owed. At 0 the next step is the
        // chunk's CRLF.
        const QByteArray bytes = m_buffer.left(m_chunkLeft);
        m_buffer.remove(0, bytes.size());
        m_chunkLeft -= bytes.size();
        if (m_chunkLeft == 0)
            m_chunkLeft = -2;
        bodyReceived(bytes);
        if (alive.expired())
            return false;
    }
    return false;
}

void OnceOnlyReply::bodyReceived(const QByteArray &bytes)
{
    m_body += bytes;
    m_received += bytes.size();
    // Copies: a handler may delete this reply.
    const std::shared_ptr<const Callbacks> callbacks = m_callbacks;
    const std::weak_ptr<const Callbacks> alive = m_callbacks;
    const qint64 received = m_received;
    // The total is -1 for chunked and until-close bodies, whose size is not known ahead.
    const qint64 total = m_framing == Framing::Length ? m_expected : -1;
    if (callbacks->progress)
        callbacks->progress(received, total);
    // readyRead is skipped if the progress handler destroyed or finished the reply.
    if (alive.expired() || m_state == State::Done)
        return;
    if (callbacks->readyRead)
        callbacks->readyRead();
}

void OnceOnlyReply::socketClosed()
{
    if (m_state == State::Done)
        return;
    // Reads what came before the close first, so a close right after the last bytes still
    // completes the answer.
    readSocket();
    if (m_state == State::Done)
        return;
    // Only a body with no length ends well on a close. A close during the head or a sized body
    // fails: as Transport once the request was written, since the server may have acted on it, and
    // as Unreachable before that.
    if (m_state == State::ReadingBody && m_framing == Framing::UntilClose)
        finishAnswered();
    else
        finish(m_written ? Error::Transport : Error::Unreachable, QStringLiteral("RemoteHostClosedError"));
}

void OnceOnlyReply::socketFailed()
{
    if (m_state == State::Done)
        return;
    const QAbstractSocket::SocketError error = m_socket->error();
    // A remote close also arrives as an error. It takes the disconnected path so that a body read
    // until the close is kept.
    if (error == QAbstractSocket::RemoteHostClosedError) {
        socketClosed();
        return;
    }
    finish(m_written ? Error::Transport : Error::Unreachable, socketErrorName(error),
           m_socket->errorString());
}

void OnceOnlyReply::finishAnswered()
{
    // An answer with status 400 or more is an Answer error named after its status, such as
    // HttpStatus404; anything below 400 ends without an error.
    if (m_status >= 400)
        finish(Error::Answer, QStringLiteral("HttpStatus%1").arg(m_status));
    else
        finish(Error::None, {});
}

void OnceOnlyReply::finish(Error error, const QString &name, const QString &text)
{
    // The first ending wins, and later ones, such as a close after the answer, are ignored.
    if (m_state == State::Done)
        return;
    m_state = State::Done;
    m_error = error;
    m_errorName = name;
    m_errorText = text;
    // Stopped before the callback, so the handler finds the socket quiet and may destroy the
    // reply.
    stop();
    // A copy: the handler may delete this reply.
    const std::shared_ptr<const Callbacks> callbacks = m_callbacks;
    if (callbacks->finished)
        callbacks->finished();
}

} // namespace platform
