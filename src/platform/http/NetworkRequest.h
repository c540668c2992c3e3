#pragma once

#include <QByteArray>
#include <QList>
#include <QUrl>
#include <chrono>
#include <utility>

namespace platform {

// What one HTTP request asks of the network module: plain values, so the request crosses into the module as
// it is.
struct NetworkRequest
{
    enum class Method
    {
        Get,
        Post,
    };
    enum class Redirects
    {
        // Followed while they stay on http(s) and never go from https down to http.
        NoLessSafe,
        // Not followed: the redirect itself is the reply.
        None,
    };

    QUrl url;
    Method method = Method::Get;
    QByteArray body; // posted as it is
    // Raw headers, "Content-Type" among them.
    QList<std::pair<QByteArray, QByteArray>> headers;
    Redirects redirects = Redirects::NoLessSafe;
    // Never answered from a cache.
    bool alwaysNetwork = false;
    // Cookies of earlier replies are sent, and this reply's are kept for later requests.
    bool cookies = true;
    // The transfer fails as TimedOut when nothing arrives for this long; zero keeps the module's default.
    std::chrono::milliseconds transferTimeout{0};
    // The request leaves once at most, on a connection of its own: nothing sends it again when the
    // connection closes or resets before the whole answer, and redirects are not followed. For a request
    // that changes what the server holds, which a second arrival would do twice.
    bool sendOnce = false;
};

} // namespace platform
