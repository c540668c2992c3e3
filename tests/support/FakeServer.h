#pragma once
// A real HTTP server on the loopback interface, running in-process on its own threads, so the app's own
// client is exercised end to end: tests script the replies per route and read back exactly what was sent.

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

class FakeServer
{
public:
    struct Request
    {
        QString method;
        QString target; // the request target exactly as received, escapes untouched
        QString path;   // the target's path, percent-decoded
        QList<std::pair<QString, QString>> queryItems; // decoded, in the order sent
        QList<std::pair<QByteArray, QByteArray>> headers;
        QByteArray body; // raw bytes, multipart forms included

        QStringList pathSegments() const; // split at "/" before decoding, so "%2F" stays inside a segment
        QString queryValue(const QString &name) const;   // first value of that name, empty when absent
        QByteArray header(const QByteArray &name) const; // case-insensitive, first value
        QByteArray contentType() const { return header("Content-Type"); }
    };

    struct Reply
    {
        int status = 200;
        QString contentType = QStringLiteral("application/json"); // empty: httplib's text/plain for a body
        QByteArray body = {};
        int delayMs = 0;
        // Above 0, the body goes out trickleBytes at a time, trickleMs apart, as from a slow link or a server
        // that keeps a transfer alive without ever finishing it. The sending stops when the client goes away.
        int trickleMs = 0;
        int trickleBytes = 1;
        // At 0 or above, the connection is closed after that many bytes of the body, while the announced
        // length is the whole body's: a transfer cut off midway.
        qsizetype cutAfterBytes = -1;
        // After the delay the connection closes without a byte of answer: a server that did what was asked
        // and then lost the connection, or a proxy that dropped it.
        bool closeWithoutAnswer = false;
        QList<std::pair<QByteArray, QByteArray>> headers = {}; // sent as given, besides the content type
    };

    // Runs on the server's worker threads, several at once when requests overlap: guard any state it keeps.
    using Handler = std::function<Reply(const Request &)>;

    // Port 0 picks a free port. When the port cannot be bound, isListening() is false and nothing runs.
    explicit FakeServer(int port = 0);
    ~FakeServer();
    FakeServer(const FakeServer &) = delete;
    FakeServer &operator=(const FakeServer &) = delete;

    bool isListening() const { return m_port > 0; }
    int port() const { return m_port; }
    QString baseUrl() const;

    // Patterns match the path only, segment by segment; "*" matches exactly one segment. When several
    // routes match, the one with fewer "*" wins, then the later one. The same method and pattern again
    // replaces the standing reply.
    void reply(const QString &method, const QString &pathPattern, Reply reply);
    void replyJson(const QString &method, const QString &pathPattern, const QJsonValue &value);
    void replyJson(const QString &method, const QString &pathPattern, const QByteArray &json);
    void replyJson(const QString &method, const QString &pathPattern, const char *json)
    {
        replyJson(method, pathPattern, QByteArray(json));
    }
    void route(const QString &method, const QString &pathPattern, Handler handler);
    // Answers one request each, in order, before the route's standing reply.
    void replyOnce(const QString &method, const QString &pathPattern, Reply reply);
    static Reply jsonReply(const QJsonValue &value, int status = 200);

    // Called on a worker thread for every request, matched or not, as it is recorded and before it is
    // answered; one request at a time, in the order recorded. It must not call the server.
    void setRequestObserver(std::function<void(const Request &)> observer);

    QStringList receivedTargets() const;
    QList<Request> receivedRequests() const;
    void clearReceived();
    // Processes Qt events until at least `count` requests have arrived or the time is up.
    bool waitForRequests(int count, int timeoutMs = 30000) const;

private:
    struct Route;

    void handle(const httplib::Request &in, httplib::Response &out);
    Route &routeFor(const QString &method, const QString &pathPattern);
    Reply answer(const Request &request);
    // Waits, unless the server shuts down meanwhile; false when it does.
    bool delayReply(int delayMs);

    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    std::atomic<bool> m_listenReturned = false;
    int m_port = 0;

    mutable std::mutex m_mutex;
    std::condition_variable m_stopping; // wakes delayed replies when the server shuts down
    bool m_stopped = false;
    std::vector<Route> m_routes;
    int m_nextOrder = 0;
    QList<Request> m_received;
    std::function<void(const Request &)> m_observer;
};
