#pragma once
// The school runs' photos the local server received. Each upload's multipart form is taken apart and checked
// as the server does: an "ImageField" file part holding a whole JPEG (FF D8 … FF D9) for a school run this
// server started. An accepted photo is stored as <folder>/<RunId>-<n>.jpg and recorded, so tests and whoever
// runs the server can look at what the app sent.

#include "support/FakeServer.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <mutex>
#include <utility>

class PhotoUploads
{
public:
    struct Upload
    {
        QString runId;
        QList<std::pair<QString, QString>> fields; // the text fields, in the order sent
        QString fileName;                          // as the image part names it
        QString contentType;                       // the image part's
        qsizetype size = 0;                        // the image's bytes
        QSize imageSize;                           // as decoded
        QString storedPath;
    };

    struct Outcome
    {
        bool accepted = false;
        QString text; // the log line of an accepted photo, else why it was refused
    };

    // An empty folder: a temporary one, removed with this object.
    explicit PhotoUploads(const QString &folder = QString());

    QString folder() const { return m_folder; }
    // Safe to call from several server threads at once.
    // schoolRun: the request's "RunId" names a school run this server started.
    Outcome receive(const FakeServer::Request &request, bool schoolRun);
    QList<Upload> received() const;

private:
    std::unique_ptr<QTemporaryDir> m_temporary;
    QString m_folder;
    mutable std::mutex m_mutex;
    QList<Upload> m_received;
};
