#include "platform/http/NetworkAccess.h"

#include "platform/http/NetworkBackend.h"

#include <QCoreApplication>
#include <QList>
#include <QThread>
#include <atomic>

namespace platform {

namespace {

const QString canceledName = QStringLiteral("OperationCanceledError");
const QString canceledText = QStringLiteral("Operation canceled");

// Calls one of the callbacks on a shared copy, so that a handler that destroys its reply does not destroy
// the handler it runs in.
void callFinished(const std::shared_ptr<const NetworkReply::Callbacks> &callbacks)
{
    const std::shared_ptr<const NetworkReply::Callbacks> keep = callbacks;
    if (keep->finished)
        keep->finished();
}

// A transfer for when the network module could not be loaded: it ends later as an Unreachable one.
class UnavailableReply : public NetworkReply
{
public:
    explicit UnavailableReply(Callbacks callbacks)
        : m_callbacks(std::make_shared<const Callbacks>(std::move(callbacks)))
    {
        QMetaObject::invokeMethod(
            &m_context, [this] { end(Error::Unreachable); }, Qt::QueuedConnection);
    }

    bool isFinished() const override { return m_error != Error::None; }
    int status() const override { return 0; }
    QByteArray header(const QByteArray &) const override { return {}; }
    QUrl url() const override { return {}; }
    qint64 bytesAvailable() const override { return 0; }
    QByteArray readAll() override { return {}; }
    void abort() override { end(Error::Aborted); }

    Error error() const override { return m_error; }
    QString errorName() const override
    {
        switch (m_error) {
        case Error::None:
            return {};
        case Error::Aborted:
            return canceledName;
        default:
            return QStringLiteral("NetworkModuleNotLoaded");
        }
    }
    QString errorText() const override
    {
        return m_error == Error::Aborted ? canceledText : QStringLiteral("The network module did not load");
    }

private:
    void end(Error error)
    {
        if (m_error != Error::None)
            return;
        m_error = error;
        callFinished(m_callbacks);
    }

    std::shared_ptr<const Callbacks> m_callbacks;
    Error m_error = Error::None;
    // The end's context: nothing is called once this reply is gone.
    QObject m_context;
};

std::unique_ptr<NetworkReply> sendNow(const NetworkRequest &request, NetworkReply::Callbacks callbacks)
{
    if (NetworkBackend *backend = NetworkBackend::instance())
        return backend->start(request, std::move(callbacks));
    return std::make_unique<UnavailableReply>(std::move(callbacks));
}

std::atomic<bool> held = false;

class HeldReply;

// The transfers waiting for the release, in the order they were started; main thread only.
QList<HeldReply *> &waiting()
{
    static QList<HeldReply *> replies;
    return replies;
}

// A transfer started while starts are held: unsent until send(), then the sent one's stand-in.
class HeldReply : public NetworkReply
{
public:
    HeldReply(const NetworkRequest &request, Callbacks callbacks)
        : m_request(request), m_callbacks(std::make_shared<const Callbacks>(std::move(callbacks)))
    {
        waiting().append(this);
    }
    ~HeldReply() override { waiting().removeOne(this); }

    void send()
    {
        waiting().removeOne(this);
        m_sent = sendNow(m_request, *m_callbacks);
    }

    bool isFinished() const override { return m_sent ? m_sent->isFinished() : m_aborted; }
    int status() const override { return m_sent ? m_sent->status() : 0; }
    QByteArray header(const QByteArray &name) const override
    {
        return m_sent ? m_sent->header(name) : QByteArray();
    }
    QUrl url() const override { return m_sent ? m_sent->url() : m_request.url; }
    qint64 bytesAvailable() const override { return m_sent ? m_sent->bytesAvailable() : 0; }
    QByteArray readAll() override { return m_sent ? m_sent->readAll() : QByteArray(); }
    void abort() override
    {
        if (m_sent) {
            m_sent->abort();
            return;
        }
        if (m_aborted)
            return;
        m_aborted = true;
        waiting().removeOne(this);
        callFinished(m_callbacks);
    }

    Error error() const override
    {
        if (m_sent)
            return m_sent->error();
        return m_aborted ? Error::Aborted : Error::None;
    }
    QString errorName() const override
    {
        if (m_sent)
            return m_sent->errorName();
        return m_aborted ? canceledName : QString();
    }
    QString errorText() const override
    {
        if (m_sent)
            return m_sent->errorText();
        return m_aborted ? canceledText : QString();
    }

private:
    NetworkRequest m_request;
    std::shared_ptr<const Callbacks> m_callbacks;
    std::unique_ptr<NetworkReply> m_sent;
    bool m_aborted = false;
};

bool onMainThread()
{
    const QCoreApplication *application = QCoreApplication::instance();
    return application && application->thread() == QThread::currentThread();
}

} // namespace

std::unique_ptr<NetworkReply> NetworkAccess::start(const NetworkRequest &request,
                                                   NetworkReply::Callbacks callbacks)
{
    if (held && onMainThread())
        return std::make_unique<HeldReply>(request, std::move(callbacks));
    return sendNow(request, std::move(callbacks));
}

void NetworkAccess::holdStarts()
{
    held = true;
}

void NetworkAccess::releaseStarts()
{
    if (!held)
        return;
    held = false;
    // Loaded now, whether a transfer waits or not, so that the first one started later leaves at once.
    NetworkBackend::instance();
    while (!waiting().isEmpty())
        waiting().first()->send();
}

bool NetworkAccess::startsHeld()
{
    return held;
}

} // namespace platform
