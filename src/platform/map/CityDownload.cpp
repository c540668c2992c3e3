/*
 * Fetches one catalogued city package into a partial file, resuming with a Range request when
 * bytes are already there. It hands the package on only once its size, SHA-256, contents, city id
 * and version all match the catalogue entry. Each transfer feeds readAvailable, which checks the
 * headers once and then appends chunks. transferFinished then retries on a timer or verifies.
 * m_ended marks the download as succeeded, failed or cancelled, and the reply callbacks check it
 * first.
 */
#include "platform/map/CityDownload.h"

#include "platform/http/NetworkAccess.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

namespace platform {

CityDownload::CityDownload(CityCatalogue::Entry target, QUrl url, QString partialPath, Options options,
                           QObject *parent)
    : QObject(parent), m_target(std::move(target)), m_url(std::move(url)),
      m_partialPath(std::move(partialPath)), m_options(std::move(options)), m_retryTimer(new QTimer(this)),
      m_file(m_partialPath)
{
    m_retryTimer->setSingleShot(true);
    connect(m_retryTimer, &QTimer::timeout, this, &CityDownload::request);
    m_bytes = partialSize();
}

CityDownload::~CityDownload()
{
    m_ended = true;
    endReply();
}

void CityDownload::start()
{
    // Deferred to the event loop, so the caller can connect to the signals before the first one is
    // emitted.
    QTimer::singleShot(0, this, [this] {
        m_bytes = partialSize();
        // A partial longer than the listed size cannot be a prefix of the package, so it is thrown
        // away.
        if (m_bytes > m_target.size) {
            QFile::remove(m_partialPath);
            m_bytes = 0;
        }
        // A partial of exactly the listed size is checked without any network request.
        if (m_bytes == m_target.size)
            verify();
        else
            request();
    });
}

void CityDownload::cancel()
{
    m_ended = true;
    endReply();
    m_file.close();
    m_retryTimer->stop();
}

void CityDownload::request()
{
    // A file left open by an earlier transfer is closed and the size is read again from disk, so
    // the Range start matches what was written.
    m_file.close();
    m_bytes = partialSize();
    m_headersAccepted = false;
    NetworkRequest request;
    request.url = m_url;
    request.transferTimeout = std::chrono::milliseconds(m_options.idleTimeoutMs);
    // Packages come from the catalogue's server only; a redirect elsewhere is a failure, not followed.
    request.redirects = NetworkRequest::Redirects::None;
    request.alwaysNetwork = true;
    // With 1 000 bytes on disk this asks for "bytes=1000-", the rest of the package.
    if (m_bytes > 0)
        request.headers.append({QByteArrayLiteral("Range"), "bytes=" + QByteArray::number(m_bytes) + '-'});
    ++m_transfers;
    m_reply = NetworkAccess::start(request, {.readyRead = [this] { readAvailable(); },
                                             .progress = {},
                                             .finished = [this] { transferFinished(); }});
}

bool CityDownload::acceptHeaders()
{
    const int status = m_reply->status();
    if (status == 206) {
        static const QRegularExpression range(QStringLiteral("^bytes (\\d+)-(\\d+)/(\\d+)$"));
        const auto match = range.match(QString::fromLatin1(m_reply->header("Content-Range")));
        // For a 5 000-byte package resumed at 1 000, the server must answer exactly "bytes
        // 1000-4999/5000"; anything else discards the partial.
        if (!match.hasMatch() || match.captured(1).toLongLong() != m_bytes ||
            match.captured(2).toLongLong() != m_target.size - 1 ||
            match.captured(3).toLongLong() != m_target.size) {
            fail(QStringLiteral("the server sent another range than asked for: %1")
                     .arg(QString::fromLatin1(m_reply->header("Content-Range"))),
                 Failure::Other, true);
            return false;
        }
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            fail(QStringLiteral("cannot write %1: %2").arg(m_partialPath, m_file.errorString()),
                 Failure::Other, false);
            return false;
        }
    } else if (status == 200) {
        // The whole package: the server does not answer ranges, so it starts again from the first byte.
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            fail(QStringLiteral("cannot write %1: %2").arg(m_partialPath, m_file.errorString()),
                 Failure::Other, false);
            return false;
        }
        m_bytes = 0;
        // A slot on progressed may cancel, so the transfer stops here if it did.
        emit progressed(m_bytes);
        if (m_ended)
            return false;
    } else if (status == 416) {
        // Nothing lies past what we have: the partial is all there is.
        endReply();
        verify();
        return false;
    } else {
        // With no status, the reply's error text is the reason; any other status is reported by
        // number.
        const QString reason =
            status == 0 ? m_reply->errorText() : QStringLiteral("the server answered %1").arg(status);
        retryOrFail(reason);
        return false;
    }
    m_headersAccepted = true;
    return true;
}

void CityDownload::readAvailable()
{
    if (m_ended || !m_reply)
        return;
    if (!m_headersAccepted && !acceptHeaders())
        return;
    const QByteArray chunk = m_reply->readAll();
    if (chunk.isEmpty())
        return;
    // More bytes than listed means this is not the package catalogued, so the partial is
    // discarded.
    if (m_bytes + chunk.size() > m_target.size) {
        fail(QStringLiteral("the server sent more than the %1 bytes listed").arg(m_target.size),
             Failure::Refused, true);
        return;
    }
    // Flushed after each chunk, so the partial on disk matches m_bytes for a later resume.
    if (m_file.write(chunk) != chunk.size() || !m_file.flush()) {
        fail(QStringLiteral("cannot write %1: %2").arg(m_partialPath, m_file.errorString()), Failure::Other,
             false);
        return;
    }
    m_bytes += chunk.size();
    // Marks that this object wrote bytes, so a failed verify then fails instead of fetching anew.
    m_fetched = true;
    emit progressed(m_bytes);
}

void CityDownload::transferFinished()
{
    // Taken before reading, since readAvailable can start another transfer through acceptHeaders,
    // verify and request.
    const int transfer = m_transfers;
    if (m_ended || !m_reply)
        return;
    readAvailable();
    // Reading may have ended this transfer, and even begun the next one.
    if (m_ended || !m_reply || m_transfers != transfer)
        return;
    const NetworkReply::Error error = m_reply->error();
    const QString errorText = m_reply->errorText();
    endReply();
    if (error != NetworkReply::Error::None)
        retryOrFail(errorText);
    else if (m_bytes != m_target.size)
        retryOrFail(
            QStringLiteral("the transfer ended after %1 of %2 bytes").arg(m_bytes).arg(m_target.size));
    else
        verify();
}

void CityDownload::retryOrFail(const QString &reason)
{
    endReply();
    // Each failure uses the next delay in turn: with delays {1000, 5000}, the third failure is
    // reported as Unreachable.
    if (m_retriesUsed >= m_options.retryDelaysMs.size()) {
        fail(reason, Failure::Unreachable, false);
        return;
    }
    qInfo().noquote() << QStringLiteral("offline maps: %1: %2; trying again").arg(m_url.path(), reason);
    // A negative delay is clamped to 0. The timer calls request(), which resumes from what is on
    // disk.
    m_retryTimer->start(std::max(0, m_options.retryDelaysMs[m_retriesUsed++]));
}

void CityDownload::verify()
{
    m_file.close();
    QFile file(m_partialPath);
    // A partial that cannot be opened reads as empty and so fails the size check below.
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    file.close();
    QString problem;
    std::shared_ptr<const CityPackage> package;
    if (bytes.size() != m_target.size) {
        problem = QStringLiteral("%1 bytes instead of the %2 listed").arg(bytes.size()).arg(m_target.size);
    } else if (QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() != m_target.sha256) {
        problem = QStringLiteral("its SHA-256 is not the one listed");
    } else if (!(package = CityPackage::fromBytes(bytes, &problem))) {
        problem = QStringLiteral("not a sound package: %1").arg(problem);
    } else if (int(package->cityId()) != m_target.cityId || int(package->version()) != m_target.version) {
        problem =
            QStringLiteral("it holds city %1 version %2").arg(package->cityId()).arg(package->version());
        package.reset();
    }
    if (package) {
        // Set before emitting, so reply callbacks that come later do nothing.
        m_ended = true;
        emit succeeded(package);
        return;
    }
    if (!m_fetched) {
        // Left by an earlier launch, perhaps half written: fetched once more from the start.
        qInfo().noquote() << "offline maps:" << m_partialPath << "is damaged (" + problem + "); fetched anew";
        QFile::remove(m_partialPath);
        // Set first, so a second bad result fails instead of fetching again.
        m_fetched = true;
        request();
        return;
    }
    fail(problem, Failure::Refused, true);
}

void CityDownload::fail(const QString &reason, Failure failure, bool discard)
{
    endReply();
    m_file.close();
    m_retryTimer->stop();
    // The partial is removed only for a wrong range, too many bytes or a failed check. Write
    // errors and an unreachable server keep it for a resume.
    if (discard)
        QFile::remove(m_partialPath);
    m_ended = true;
    emit failed(reason, failure);
}

void CityDownload::endReply()
{
    // Destroyed, the reply is aborted and calls nothing.
    m_reply.reset();
}

qint64 CityDownload::partialSize() const
{
    return QFileInfo(m_partialPath).size();
}

} // namespace platform
