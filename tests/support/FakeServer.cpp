#include "FakeServer.h"

#include "WaitUntil.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <chrono>
#include <deque>
#include <dirent.h>
#include <httplib.h>
#include <netinet/in.h>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Two request headers make httplib stray from "bytes in, bytes out": a multipart content type makes it parse
// the body into parts and drop the raw bytes, and Accept-Encoding makes it compress the reply. They are
// renamed with this prefix while httplib handles the request, and get their names back when it is recorded.
constexpr char hiddenPrefix[] = "X-FakeServer-Hidden-";

void hideHeader(httplib::Headers &headers, const std::string &name)
{
    const auto header = headers.find(name);
    if (header == headers.end())
        return;
    std::string value = header->second;
    headers.erase(header);
    headers.emplace(hiddenPrefix + name, std::move(value));
}

QString decodedComponent(const QByteArray &raw)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(raw));
}

QList<std::pair<QString, QString>> decodedQuery(const QByteArray &rawQuery)
{
    QList<std::pair<QString, QString>> items;
    if (rawQuery.isEmpty())
        return items;
    for (QByteArray item : rawQuery.split('&')) {
        item.replace('+', ' '); // form encoding: a literal plus arrives as %2B
        const qsizetype equals = item.indexOf('=');
        if (equals < 0)
            items.append({decodedComponent(item), QString()});
        else
            items.append({decodedComponent(item.left(equals)), decodedComponent(item.mid(equals + 1))});
    }
    return items;
}

// httplib hands a handler no socket: the connection is found among the process's sockets by its two ports,
// and shut down, so the client sees it close before any byte of an answer.
void closeConnection(int localPort, int remotePort)
{
    const auto portOf = [](const sockaddr_storage &address) {
        if (address.ss_family == AF_INET)
            return int(ntohs(reinterpret_cast<const sockaddr_in &>(address).sin_port));
        if (address.ss_family == AF_INET6)
            return int(ntohs(reinterpret_cast<const sockaddr_in6 &>(address).sin6_port));
        return -1;
    };
    DIR *descriptors = opendir("/proc/self/fd");
    if (!descriptors)
        return;
    while (const dirent *entry = readdir(descriptors)) {
        const int fd = atoi(entry->d_name);
        sockaddr_storage local{}, remote{};
        socklen_t localSize = sizeof local, remoteSize = sizeof remote;
        if (fd <= 2 || getsockname(fd, reinterpret_cast<sockaddr *>(&local), &localSize) != 0 ||
            getpeername(fd, reinterpret_cast<sockaddr *>(&remote), &remoteSize) != 0)
            continue;
        if (portOf(local) == localPort && portOf(remote) == remotePort)
            ::shutdown(fd, SHUT_RDWR);
    }
    closedir(descriptors);
}

FakeServer::Request recordedRequest(const httplib::Request &in)
{
    FakeServer::Request request;
    request.method = QString::fromStdString(in.method);
    const QByteArray target = QByteArray::fromStdString(in.target);
    request.target = QString::fromLatin1(target);
    const qsizetype question = target.indexOf('?');
    const QByteArray rawPath = question < 0 ? target : target.left(question);
    request.path = decodedComponent(rawPath);
    if (question >= 0)
        request.queryItems = decodedQuery(target.mid(question + 1));
    for (const auto &[name, value] : in.headers) {
        QByteArray headerName = QByteArray::fromStdString(name);
        if (headerName.startsWith(hiddenPrefix))
            headerName.remove(0, qstrlen(hiddenPrefix));
        request.headers.append({headerName, QByteArray::fromStdString(value)});
    }
    request.body = QByteArray::fromStdString(in.body);
    return request;
}

} // namespace

struct FakeServer::Route
{
    QString method;
    QString pattern;
    QStringList segments;
    int wildcards = 0;
    int order = 0;
    std::deque<Reply> once;
    Handler standing;

    bool matches(const QString &requestMethod, const QStringList &pathSegments) const
    {
        if (requestMethod != method || pathSegments.size() != segments.size())
            return false;
        for (qsizetype i = 0; i < segments.size(); ++i) {
            if (segments[i] != QLatin1String("*") && segments[i] != pathSegments[i])
                return false;
        }
        return true;
    }
    bool canAnswer() const { return !once.empty() || standing; }
};

QStringList FakeServer::Request::pathSegments() const
{
    QStringList segments;
    for (const QByteArray &segment : target.toLatin1().split('?').first().split('/'))
        segments.append(decodedComponent(segment));
    return segments;
}

QString FakeServer::Request::queryValue(const QString &name) const
{
    for (const auto &[key, value] : queryItems) {
        if (key == name)
            return value;
    }
    return QString();
}

QByteArray FakeServer::Request::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return QByteArray();
}

FakeServer::FakeServer(int port) : m_server(std::make_unique<httplib::Server>())
{
    m_server->set_pre_routing_handler([](const httplib::Request &request, httplib::Response &) {
        // The request object is httplib's own mutable one; it is only handed over as const.
        auto &headers = const_cast<httplib::Request &>(request).headers;
        if (request.is_multipart_form_data())
            hideHeader(headers, "Content-Type");
        hideHeader(headers, "Accept-Encoding");
        return httplib::Server::HandlerResponse::Unhandled;
    });
    const auto handler = [this](const httplib::Request &in, httplib::Response &out) { handle(in, out); };
    const std::string anyPath = "[\\s\\S]*";
    m_server->Get(anyPath, handler);
    m_server->Post(anyPath, handler);
    m_server->Put(anyPath, handler);
    m_server->Patch(anyPath, handler);
    m_server->Delete(anyPath, handler);
    m_server->Options(anyPath, handler);

    // httplib's default shares the port (SO_REUSEPORT): a second server on a busy port must fail instead.
    m_server->set_socket_options([](socket_t socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // One request per connection: an idle kept-alive connection would hold shutdown for its whole timeout.
    m_server->set_keep_alive_max_count(1);
    // Headers and body go out in separate writes; with Nagle's algorithm each reply waits for a delayed ACK.
    m_server->set_tcp_nodelay(true);
    // As many workers as a client opens connections to one host; each costs start-up and shutdown time.
    m_server->new_task_queue = [] { return new httplib::ThreadPool(6); };

    const std::string host = "127.0.0.1";
    const bool bound =
        port == 0 ? (port = m_server->bind_to_any_port(host)) > 0 : m_server->bind_to_port(host, port);
    if (!bound)
        return;
    m_port = port;
    m_thread = std::thread([this] {
        m_server->listen_after_bind();
        m_listenReturned = true;
    });
    // stop() only takes effect once the accept loop runs; the socket already queues connections meanwhile.
    while (!m_server->is_running() && !m_listenReturned)
        std::this_thread::yield();
}

FakeServer::~FakeServer()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopped = true;
    }
    m_stopping.notify_all();
    if (m_thread.joinable()) {
        m_server->stop();
        m_thread.join();
    }
}

QString FakeServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

FakeServer::Route &FakeServer::routeFor(const QString &method, const QString &pathPattern)
{
    for (Route &route : m_routes) {
        if (route.method == method && route.pattern == pathPattern)
            return route;
    }
    Route &route = m_routes.emplace_back();
    route.method = method;
    route.pattern = pathPattern;
    route.segments = pathPattern.split(QLatin1Char('/'));
    route.wildcards = int(route.segments.count(QStringLiteral("*")));
    return route;
}

void FakeServer::route(const QString &method, const QString &pathPattern, Handler handler)
{
    std::lock_guard lock(m_mutex);
    Route &route = routeFor(method, pathPattern);
    route.standing = std::move(handler);
    route.order = m_nextOrder++;
}

void FakeServer::reply(const QString &method, const QString &pathPattern, Reply reply)
{
    route(method, pathPattern, [reply = std::move(reply)](const Request &) { return reply; });
}

void FakeServer::replyJson(const QString &method, const QString &pathPattern, const QJsonValue &value)
{
    reply(method, pathPattern, jsonReply(value));
}

void FakeServer::replyJson(const QString &method, const QString &pathPattern, const QByteArray &json)
{
    reply(method, pathPattern, Reply{.body = json});
}

void FakeServer::replyOnce(const QString &method, const QString &pathPattern, Reply reply)
{
    std::lock_guard lock(m_mutex);
    Route &route = routeFor(method, pathPattern);
    route.once.push_back(std::move(reply));
    route.order = m_nextOrder++;
}

FakeServer::Reply FakeServer::jsonReply(const QJsonValue &value, int status)
{
    // QJsonDocument only holds objects and arrays; a scalar is written inside an array and unwrapped.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return Reply{.status = status, .body = wrapped.mid(1, wrapped.size() - 2)};
}

void FakeServer::setRequestObserver(std::function<void(const Request &)> observer)
{
    std::lock_guard lock(m_mutex);
    m_observer = std::move(observer);
}

QStringList FakeServer::receivedTargets() const
{
    std::lock_guard lock(m_mutex);
    QStringList targets;
    for (const Request &request : m_received)
        targets.append(request.target);
    return targets;
}

QList<FakeServer::Request> FakeServer::receivedRequests() const
{
    std::lock_guard lock(m_mutex);
    return m_received;
}

void FakeServer::clearReceived()
{
    std::lock_guard lock(m_mutex);
    m_received.clear();
}

bool FakeServer::waitForRequests(int count, int timeoutMs) const
{
    return waitUntil(
        [this, count] {
            std::lock_guard lock(m_mutex);
            return m_received.size() >= count;
        },
        timeoutMs);
}

FakeServer::Reply FakeServer::answer(const Request &request)
{
    const QStringList pathSegments = request.pathSegments();
    Handler handler;
    {
        std::lock_guard lock(m_mutex);
        Route *best = nullptr;
        for (Route &route : m_routes) {
            if (!route.canAnswer() || !route.matches(request.method, pathSegments))
                continue;
            if (!best || route.wildcards < best->wildcards ||
                (route.wildcards == best->wildcards && route.order > best->order))
                best = &route;
        }
        if (!best) {
            Reply notFound;
            notFound.status = 404;
            notFound.contentType.clear();
            return notFound;
        }
        if (!best->once.empty()) {
            Reply reply = std::move(best->once.front());
            best->once.pop_front();
            return reply;
        }
        handler = best->standing;
    }
    // Outside the lock: a stateful handler may take its time or look at the server.
    return handler(request);
}

bool FakeServer::delayReply(int delayMs)
{
    std::unique_lock lock(m_mutex);
    return !m_stopping.wait_for(lock, std::chrono::milliseconds(delayMs), [this] { return m_stopped; });
}

void FakeServer::handle(const httplib::Request &in, httplib::Response &out)
{
    // httplib applies a request's Range to every reply, even to a 206 a route built for that range, which
    // it then cuts a second time. Routes answer ranges themselves, so the reply goes out as built.
    const_cast<httplib::Request &>(in).ranges.clear();

    const Request request = recordedRequest(in);
    {
        // Observed with its recording, so that two requests on two workers are seen in the order recorded.
        std::lock_guard lock(m_mutex);
        m_received.append(request);
        if (m_observer)
            m_observer(request);
    }

    const Reply reply = answer(request);
    if (reply.delayMs > 0)
        delayReply(reply.delayMs);
    if (reply.closeWithoutAnswer) {
        closeConnection(in.local_port, in.remote_port);
        return;
    }
    out.status = reply.status;
    for (const auto &[name, value] : reply.headers)
        out.set_header(name.toStdString(), value.toStdString());
    if ((reply.trickleMs > 0 || reply.cutAfterBytes >= 0) && !reply.body.isEmpty()) {
        const auto body = std::make_shared<const QByteArray>(reply.body);
        const size_t sent = reply.cutAfterBytes >= 0 ? size_t(std::min(reply.cutAfterBytes, body->size()))
                                                     : size_t(body->size());
        const size_t step = reply.trickleMs > 0 ? size_t(std::max(1, reply.trickleBytes)) : sent;
        // Announces the whole body; returning false before its end closes the connection.
        out.set_content_provider(size_t(body->size()), reply.contentType.toStdString(),
                                 [this, body, sent, step, trickleMs = reply.trickleMs](
                                     size_t offset, size_t, httplib::DataSink &sink) {
                                     if (offset >= sent)
                                         return false;
                                     if (offset > 0 && trickleMs > 0 && !delayReply(trickleMs))
                                         return false;
                                     return sink.write(body->constData() + offset,
                                                       std::min(step, sent - offset));
                                 });
    } else if (reply.contentType.isEmpty()) {
        out.body = reply.body.toStdString();
    } else {
        out.set_content(reply.body.toStdString(), reply.contentType.toStdString());
    }
}
