#pragma once

#include <QObject>
#include <QPointer>

namespace platform {

// One request of a kind at a time, the latest winning. start() hands out a fresh context object for the next
// request and destroys the one before it, so every reply and timer bound to an older request is dropped
// unseen; a reply then ends its request with finish(). Used by every model whose requests can overtake one
// another: a search, a page of a list, a tap that opens what its reply brings.
class LatestRequest
{
public:
    LatestRequest() = default;
    LatestRequest(const LatestRequest &) = delete;
    LatestRequest &operator=(const LatestRequest &) = delete;
    // Drops the reply still awaited.
    ~LatestRequest();

    // The context to bind the next request's reply to.
    QObject *start();
    // Ends the request of `context` if it is still the latest, and says whether it was. The context goes
    // once the reply being delivered through it has been.
    bool finish(const QObject *context);
    // Drops the reply still awaited.
    void cancel();
    bool isPending() const { return !m_context.isNull(); }

private:
    QPointer<QObject> m_context;
};

} // namespace platform
