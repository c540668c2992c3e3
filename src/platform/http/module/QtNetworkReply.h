#pragma once

#include "platform/http/NetworkReply.h"

#include <QObject>
#include <QPointer>
#include <memory>

class QNetworkReply;

namespace platform {

// A NetworkReply over Qt's. Qt's reply stays with its access manager and is deleted later, so this one may go
// inside any of its callbacks.
class QtNetworkReply : public NetworkReply
{
public:
    QtNetworkReply(QNetworkReply *reply, Callbacks callbacks);
    ~QtNetworkReply() override;

    bool isFinished() const override;
    int status() const override;
    QByteArray header(const QByteArray &name) const override;
    QUrl url() const override;
    qint64 bytesAvailable() const override;
    QByteArray readAll() override;
    void abort() override;

    Error error() const override;
    QString errorName() const override;
    QString errorText() const override;

private:
    // Gone with the access manager when its thread ends.
    QPointer<QNetworkReply> m_reply;
    // Shared with each call under way, so that a handler that deletes this reply does not delete the
    // handler it runs in.
    std::shared_ptr<const Callbacks> m_callbacks;
    // The receiver of Qt's signals: disconnected before the reply is aborted on destruction.
    QObject m_receiver;
};

} // namespace platform
