#pragma once

#include <QObject>
#include <QUrl>
#include <chrono>
#include <memory>

namespace platform {

class NetworkReply;
class ReplyDeadline;
class UrlConnectionDelegate;

// A GET whose progress goes to a delegate piece by piece (response, data, then failure or finish) instead of
// one callback with the parsed reply. The connection belongs to its context object: when the context is
// destroyed the transfer is aborted and the delegate hears nothing more, so a screen that is gone is never
// called. The URL is used exactly as given and is never written to the log, since it carries the session
// token.
class UrlConnection : public QObject
{
    Q_OBJECT

public:
    // An idle transfer fails after this long, and one not ended this long after it was started fails too.
    static constexpr std::chrono::milliseconds defaultTimeout{10000};
    static constexpr std::chrono::milliseconds defaultDeadline{60000};

    // Starts the request at once. Every callback comes later, from the event loop, never inside this call.
    // `delegate` must live as long as `context` (usually both are the screen).
    static UrlConnection *start(QObject *context, const QUrl &url, UrlConnectionDelegate *delegate,
                                std::chrono::milliseconds timeout = defaultTimeout,
                                std::chrono::milliseconds deadline = defaultDeadline);
    ~UrlConnection() override;

    QUrl url() const { return m_url; }
    bool isRunning() const { return m_reply != nullptr; }
    // Stops the transfer; the delegate hears nothing more.
    void cancel();

private:
    UrlConnection(QObject *context, const QUrl &url, UrlConnectionDelegate *delegate,
                  std::chrono::milliseconds timeout, std::chrono::milliseconds deadline);
    void begin();
    void deliverResponse(NetworkReply &reply);
    void deliverData(NetworkReply &reply);
    void end();
    void failLater(const QString &message);

    QUrl m_url;
    UrlConnectionDelegate *m_delegate;
    std::chrono::milliseconds m_timeout;
    std::chrono::milliseconds m_deadline;
    // Destroyed, the reply is aborted and calls nothing; its deadline goes first.
    std::unique_ptr<NetworkReply> m_reply;
    std::unique_ptr<ReplyDeadline> m_deadlineTimer;
    bool m_responseDelivered = false;
};

} // namespace platform
