#pragma once

#include "platform/map/CityCatalogue.h"
#include "platform/map/CityPackage.h"

#include <QFile>
#include <QObject>
#include <QUrl>
#include <memory>
#include <vector>

class QTimer;

namespace platform {

class NetworkReply;

// Fetches one city package into its partial file and checks it, resuming what an earlier try left there.
//
// With k bytes already in the partial file it asks for "Range: bytes=k-". A 206 must carry
// "Content-Range: bytes k-(size−1)/size" and is appended; a 200 (a server without ranges) is written from the
// start; a 416, or a partial already of full size, is checked as it is. Every chunk is written as soon as it
// is read, so a cut transfer leaves all it got. A transport failure is tried again after each of the retry
// delays, resuming the same way; a stall longer than the idle timeout counts as one. The package is done
// when it has exactly the listed size, the listed SHA-256, reads as a sound package and is the listed city
// and version.
//
// A wrong Content-Range, more bytes than listed or a package failing its checks deletes the partial file: its
// bytes cannot be trusted. A partial of full size that fails is fetched anew once, since it may be what an
// interrupted write left. A file that cannot be written keeps what it has for the next try.
// Destroying the download aborts it; the partial file stays.
class CityDownload : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        std::vector<int> retryDelaysMs{2000, 4000, 8000};
        int idleTimeoutMs = 60000;
    };

    // Why a download gave up.
    enum class Failure
    {
        // The server could not be reached or kept cutting the transfer off after every retry: a later try
        // may well succeed.
        Unreachable,
        // The bytes came but are not the listed package (more than listed, or failing its checks): the
        // same listing will most likely bring the same bytes again.
        Refused,
        // The server answered another range than asked for, or the file cannot be written.
        Other,
    };

    CityDownload(CityCatalogue::Entry target, QUrl url, QString partialPath, Options options,
                 QObject *parent = nullptr);
    ~CityDownload() override;

    const CityCatalogue::Entry &target() const { return m_target; }
    const QString &partialPath() const { return m_partialPath; }
    // The bytes in the partial file.
    qint64 bytes() const { return m_bytes; }

    // Starts the transfer, or checks a partial that is already complete; results come later, never inside
    // this call.
    void start();
    // Stops for good without a result; the partial file stays. Safe inside a handler of its own signals
    // (delete it later, not at once).
    void cancel();

signals:
    void progressed(qint64 bytes);
    // The partial file is the checked package: the caller moves it into place.
    void succeeded(std::shared_ptr<const CityPackage> package);
    void failed(const QString &reason, platform::CityDownload::Failure failure);

private:
    void request();
    bool acceptHeaders();
    void readAvailable();
    void transferFinished();
    void retryOrFail(const QString &reason);
    void verify();
    // Gives up: `discard` deletes the partial file first.
    void fail(const QString &reason, Failure failure, bool discard);
    void endReply();
    qint64 partialSize() const;

    CityCatalogue::Entry m_target;
    QUrl m_url;
    QString m_partialPath;
    Options m_options;
    // Destroyed, the reply is aborted and calls nothing.
    std::unique_ptr<NetworkReply> m_reply;
    // Counts the transfers started, so that a handler can tell whether its own has been replaced.
    int m_transfers = 0;
    QTimer *m_retryTimer;
    QFile m_file;
    qint64 m_bytes = 0;
    std::size_t m_retriesUsed = 0;
    bool m_headersAccepted = false;
    // Bytes were fetched into the partial by this download (so a failed check is the server's fault).
    bool m_fetched = false;
    bool m_ended = false;
};

} // namespace platform
