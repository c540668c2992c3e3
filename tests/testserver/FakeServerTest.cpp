/*
 * Exercises FakeServer end to end by sending real HTTP requests through a QNetworkAccessManager
 * and checking both what the client gets back and what the server records. The fixture's send
 * builds a request from raw target bytes, and fetch blocks in waitUntil until the reply finishes,
 * then copies status, two headers and body into an Answer. Each test scripts replies first (fixed,
 * JSON, one-time, handler, ranged, trickled or cut) and then fetches. It reads the server's record
 * through receivedRequests, receivedTargets and waitForRequests. The lifetime tests build servers
 * directly to check ports and that destroying a server ends a held reply.
 */
#include "support/FakeServer.h"

#include "support/WaitUntil.h"

#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Plain copy of a finished reply, taken inside fetch before the QNetworkReply is destroyed, so
// tests compare values rather than a live object.
struct Answer
{
    // Stays 0 when the reply has no HTTP status attribute, because toInt on an empty QVariant
    // gives 0.
    int status = 0;
    QByteArray contentType;
    // Kept as the raw header bytes so a test can compare the announced length with the body
    // actually delivered.
    QByteArray contentLength;
    QByteArray body;
};

// Each test gets a fresh server and manager. Members are destroyed in reverse order, so the
// manager and its replies go before the server.
class FakeServerTest : public ::testing::Test
{
protected:
    // Sends exactly these bytes as the target: strict parsing keeps Qt from re-encoding anything.
    std::unique_ptr<QNetworkReply> send(const QByteArray &method, const QByteArray &target,
                                        const QByteArray &body = {}, const QByteArray &contentType = {})
    {
        // The base URL and the target are joined as bytes, so a target such as "a+b" or "c%2Fd"
        // reaches the server unchanged, which the decoding tests depend on.
        QNetworkRequest request(QUrl::fromEncoded(server.baseUrl().toLatin1() + target, QUrl::StrictMode));
        // The header is set only when given, so a plain GET carries no Content-Type.
        if (!contentType.isEmpty())
            request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        // sendCustomRequest accepts any verb, which lets the routing test send DELETE. The
        // unique_ptr makes the caller own the reply.
        return std::unique_ptr<QNetworkReply>(manager.sendCustomRequest(request, method, body));
    }

    Answer fetch(const QByteArray &method, const QByteArray &target, const QByteArray &body = {},
                 const QByteArray &contentType = {})
    {
        const std::unique_ptr<QNetworkReply> reply = send(method, target, body, contentType);
        // A timeout only records a failure, and the reply is read anyway, so its status may come
        // back as 0 with an empty body. The target is added to the failure message.
        EXPECT_TRUE(waitUntil([&] { return reply->isFinished(); })) << target.constData();
        // All fields are read after the reply has finished, so readAll returns the whole body at
        // once.
        return Answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                      reply->rawHeader("Content-Type"), reply->rawHeader("Content-Length"), reply->readAll()};
    }

    FakeServer server;
    QNetworkAccessManager manager;
};

// Checks that each target is recorded byte for byte and also decoded into a path and query values.
TEST_F(FakeServerTest, RecordsTargetsExactlyAsSentAndDecodesThem)
{
    struct Case
    {
        QByteArray target;
        QString path;
        QString queryName;
        QString queryValue;
    };
    // Each case gives the raw target, the decoded path and one query pair. For example "a%26b"
    // decodes to "a&b" without splitting the pair, and "a+b" gives "a b" because plus reads as a
    // space in a query. The last case has no query, so "q" is expected to be empty.
    const QList<Case> cases = {
        {"/api/(null)/KX_Users/Login?IMEICode=a%26b", "/api/(null)/KX_Users/Login", "IMEICode", "a&b"},
        {"/search?q=%3D%23%2B&page=2", "/search", "q", "=#+"},
        {"/search?page=1&q=%E4%B8%AD", "/search", "q", QString::fromUtf8("中")},
        {"/search?q=a+b", "/search", "q", "a b"},
        {"/files/a%20b/c%2Fd", "/files/a b/c/d", "q", ""},
    };
    // fetch waits for each reply before sending the next, so the recorded requests are in case
    // order and the indices below line up.
    for (const Case &c : cases)
        fetch("GET", c.target);

    // The second argument is the time limit. Waiting first keeps the size check from racing the
    // server's record.
    ASSERT_TRUE(server.waitForRequests(int(cases.size()), 5000));
    const QList<FakeServer::Request> requests = server.receivedRequests();
    ASSERT_EQ(requests.size(), cases.size());
    for (qsizetype i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].target.constData());
        // The raw target is checked through two views, the Request's target and receivedTargets,
        // and both must match the bytes sent.
        EXPECT_EQ(requests[i].target, QString::fromLatin1(cases[i].target));
        EXPECT_EQ(server.receivedTargets()[i], QString::fromLatin1(cases[i].target));
        EXPECT_EQ(requests[i].method, "GET");
        EXPECT_EQ(requests[i].path, cases[i].path);
        EXPECT_EQ(requests[i].queryValue(cases[i].queryName), cases[i].queryValue);
    }
    // An escaped slash stays inside its segment.
    EXPECT_EQ(requests.last().pathSegments(), QStringList({"", "files", "a b", "c/d"}));

    // Once cleared, the record is empty, and waitForRequests with a zero limit returns false at
    // once instead of waiting.
    server.clearReceived();
    EXPECT_TRUE(server.receivedTargets().isEmpty());
    EXPECT_FALSE(server.waitForRequests(1, 0));
}

TEST_F(FakeServerTest, ScriptedRepliesComeBackAsScripted)
{
    // Designated initializers leave any field not named at its default.
    server.reply("GET", "/text", {.status = 201, .contentType = "text/plain; charset=utf-8", .body = "hi"});
    // An empty content type comes back as no Content-Type header at all, so the server adds no
    // default.
    server.reply("GET", "/bare", {.status = 503, .contentType = "", .body = ""});
    // replyJson writes an object compactly. A plain string is sent verbatim, even "{not json",
    // always with status 200 and application/json.
    server.replyJson("GET", "/object", QJsonObject{{"Success", 1}});
    server.replyJson("GET", "/number", QJsonValue(42));
    server.replyJson("GET", "/raw", "{not json");

    struct Case
    {
        QByteArray target;
        int status;
        QByteArray contentType;
        QByteArray body;
    };
    // clang-format off
    const QList<Case> cases = {
        {"/text",   201, "text/plain; charset=utf-8", "hi"},
        {"/bare",   503, "",                          ""},
        {"/object", 200, "application/json",          R"({"Success":1})"},
        {"/number", 200, "application/json",          "42"},
        {"/raw",    200, "application/json",          "{not json"},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target.constData());
        const Answer answer = fetch("GET", c.target);
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.contentType, c.contentType);
        EXPECT_EQ(answer.body, c.body);
        // A Content-Length that equals the scripted body size shows the bytes went out unchanged.
        EXPECT_EQ(answer.contentLength, QByteArray::number(c.body.size()))
            << "sent as scripted, not compressed";
    }
}

TEST_F(FakeServerTest, RoutesMatchOneSegmentPerWildcardAndUnmatchedGet404)
{
    // Each "*" stands for exactly one path segment. A segment holding an escaped slash still
    // counts as one. Matching ignores the query but is case sensitive, rejects a trailing slash,
    // and also needs the method to match.
    server.replyJson("GET", "/api/*/KX_Users/Login", "{}");
    struct Case
    {
        QByteArray method;
        QByteArray target;
        int status;
    };
    const QList<Case> cases = {
        {"GET", "/api/(null)/KX_Users/Login?IMEICode=1", 200},
        {"GET", "/api/t%2Fx/KX_Users/Login", 200},
        {"GET", "/api/a/b/KX_Users/Login", 404},
        {"GET", "/api/KX_Users/Login", 404},
        {"GET", "/api/t/KX_Users/Login/", 404},
        {"GET", "/api/t/kx_users/Login", 404},
        {"POST", "/api/t/KX_Users/Login", 404},
        {"DELETE", "/nowhere", 404},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.method + ' ' + c.target).constData());
        const Answer answer = fetch(c.method, c.target);
        EXPECT_EQ(answer.status, c.status);
        // An unmatched request gets a 404 with an empty body.
        if (c.status == 404) {
            EXPECT_TRUE(answer.body.isEmpty());
        }
    }
    // Unmatched requests are still recorded, in the order they were sent.
    EXPECT_EQ(server.receivedRequests().size(), cases.size());
    EXPECT_EQ(server.receivedRequests().last().method, "DELETE");
}

TEST_F(FakeServerTest, SpecificRoutesWinAndReRegistrationReplaces)
{
    // Both patterns match ".../Login". The one with more literal segments is expected to answer
    // it, while Logout falls through to the generic pattern.
    server.replyJson("GET", "/api/*/KX_Users/Login", "specific");
    server.replyJson("GET", "/api/*/*/*", "generic");
    EXPECT_EQ(fetch("GET", "/api/t/KX_Users/Login").body, "specific");
    EXPECT_EQ(fetch("GET", "/api/t/KX_Users/Logout").body, "generic");

    // Registering the same method and pattern again replaces the earlier reply rather than adding
    // a second.
    server.replyJson("GET", "/api/*/KX_Users/Login", "replaced");
    EXPECT_EQ(fetch("GET", "/api/t/KX_Users/Login").body, "replaced");
}

TEST_F(FakeServerTest, OneTimeRepliesAreUsedInOrderBeforeTheStandingOne)
{
    // One-time replies queue per route and are used first in, first out. Once the queue is empty
    // and there is no standing reply, the route answers 404.
    server.replyOnce("GET", "/api/*/KX_Users/Login", {.status = 500, .body = "first"});
    server.replyOnce("GET", "/api/*/KX_Users/Login", {.body = "second"});
    EXPECT_EQ(fetch("GET", "/api/t/KX_Users/Login").body, "first");
    EXPECT_EQ(fetch("GET", "/api/t/KX_Users/Login").body, "second");
    EXPECT_EQ(fetch("GET", "/api/t/KX_Users/Login").status, 404) << "nothing left to answer with";

    // The standing reply is registered before the one-time reply, yet the one-time reply answers
    // first. The standing reply then keeps answering.
    server.replyJson("GET", "/api/*/KX_Users/Login", "standing");
    server.replyOnce("GET", "/api/*/KX_Users/Login", {.body = "third"});
    EXPECT_EQ(fetch("GET", "/api/t/KX_Users/Login").body, "third");
    EXPECT_EQ(fetch("GET", "/api/t/KX_Users/Login").body, "standing");
    EXPECT_EQ(fetch("GET", "/api/t/KX_Users/Login").body, "standing");
}

TEST_F(FakeServerTest, HandlerRoutesSeeTheDecodedRequestAndKeepState)
{
    int calls = 0; // only touched on the worker threads, one request at a time here
    // The handler runs for each request and gets the Request already decoded. The captured counter
    // keeps its value from one call to the next.
    server.route("POST", "/count", [&calls](const FakeServer::Request &request) {
        ++calls;
        // The reply is count, then the decoded "who", then the raw body, joined by colons. The
        // first call gives "1:中:x".
        return FakeServer::Reply{.body = QByteArray::number(calls) + ':' +
                                         request.queryValue("who").toUtf8() + ':' + request.body};
    });
    EXPECT_EQ(fetch("POST", "/count?who=%E4%B8%AD", "x", "text/plain").body, "1:中:x");
    EXPECT_EQ(fetch("POST", "/count?who=b", "y", "text/plain").body, "2:b:y");
}

TEST_F(FakeServerTest, PostBodiesAreRecordedRawWithTheirContentType)
{
    server.replyJson("POST", "/upload", "{}");
    // The body has a line that looks like a boundary but is not one, and bytes that are not text.
    // The recorded body must still equal it exactly.
    const QByteArray multipart = "--XyZ\r\n"
                                 "Content-Disposition: form-data; name=\"file\"; filename=\"a.png\"\r\n"
                                 "Content-Type: image/png\r\n\r\n"
                                 "\x89PNG\r\n--not-a-boundary\r\n"
                                 "\r\n--XyZ--\r\n";
    const QByteArray json = R"({"UserId":1})";
    EXPECT_EQ(fetch("POST", "/upload", multipart, "multipart/form-data; boundary=XyZ").status, 200);
    EXPECT_EQ(fetch("POST", "/upload", json, "application/json").status, 200);

    const QList<FakeServer::Request> requests = server.receivedRequests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].contentType(), "multipart/form-data; boundary=XyZ");
    // The header lookup ignores case: "content-type" finds the Content-Type header.
    EXPECT_EQ(requests[0].header("content-type"), "multipart/form-data; boundary=XyZ");
    EXPECT_EQ(requests[0].body, multipart);
    // The test never sets Accept-Encoding, so this is the header QNetworkAccessManager adds by
    // default, kept in the record.
    EXPECT_FALSE(requests[0].header("Accept-Encoding").isEmpty()) << "recorded as the client sent it";
    EXPECT_EQ(requests[1].contentType(), "application/json");
    EXPECT_EQ(requests[1].body, json);
}

// httplib would cut any reply to the range asked for, and a 206 built for that range a second time.
TEST_F(FakeServerTest, RepliesGoOutAsBuiltWhateverRangeIsAsked)
{
    // This reply has no Content-Range, so every Range the client asks for still yields 200 and all
    // ten bytes.
    server.reply("GET", "/whole", {.contentType = "text/plain", .body = "0123456789"});
    // This reply carries its own Content-Range but keeps status 200, and it must not be turned
    // into a 206.
    server.reply(
        "GET", "/tail",
        {.contentType = "text/plain", .body = "456789", .headers = {{"Content-Range", "bytes 4-9/10"}}});
    server.reply(
        "GET", "/beyond",
        {.status = 416, .contentType = "", .body = "", .headers = {{"Content-Range", "bytes */10"}}});
    struct Case
    {
        QByteArray target;
        QByteArray range;
        int status;
        QByteArray contentRange;
        QByteArray body;
    };
    // clang-format off
    const QList<Case> cases = {
        {"/whole",  "bytes=4-",     200, "",             "0123456789"},
        {"/whole",  "bytes=-3",     200, "",             "0123456789"},
        {"/whole",  "bytes=0-1,4-", 200, "",             "0123456789"},
        {"/tail",   "bytes=4-",     200, "bytes 4-9/10", "456789"},
        {"/beyond", "bytes=20-",    416, "bytes */10",   ""},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE((c.target + ' ' + c.range).constData());
        // The request goes through manager.get directly because send cannot add a Range header.
        QNetworkRequest request(QUrl(server.baseUrl() + QString::fromLatin1(c.target)));
        request.setRawHeader("Range", c.range);
        const std::unique_ptr<QNetworkReply> reply(manager.get(request));
        ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); }));
        EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), c.status);
        EXPECT_EQ(reply->rawHeader("Content-Range"), c.contentRange);
        EXPECT_EQ(reply->readAll(), c.body);
    }
    // The first recorded request still holds the Range header exactly as the client sent it.
    EXPECT_EQ(server.receivedRequests().first().header("Range"), "bytes=4-") << "recorded as sent";
}

TEST_F(FakeServerTest, CutRepliesAnnounceTheWholeBodyAndCloseAfterTheirBytes)
{
    const QByteArray body = "0123456789";
    struct Case
    {
        // A value of -1 means no cut. A value at or past the ten-byte body (10, 25) also sends
        // everything.
        qsizetype cutAfterBytes;
        // With trickleMs 0 the body goes out at once. Otherwise trickleBytes are sent every
        // trickleMs.
        int trickleMs;
        int trickleBytes;
        QByteArray received;
        bool cut;
    };
    // clang-format off
    const QList<Case> cases = {
        {-1, 0, 1, body,     false},
        {0,  0, 1, "",       true},
        {4,  0, 1, "0123",   true},
        {10, 0, 1, body,     false},
        {25, 0, 1, body,     false},
        {-1, 1, 3, body,     false},
        {7,  1, 3, "0123456", true},
        {6,  1, 3, "012345", true},
        {25, 1, 4, body,     false},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "cut after " << c.cutAfterBytes << ", " << c.trickleBytes
                                        << " bytes every " << c.trickleMs << " ms");
        // Registering the same route again replaces the previous case's reply.
        server.reply("GET", "/package",
                     {.contentType = "application/octet-stream",
                      .body = body,
                      .trickleMs = c.trickleMs,
                      .trickleBytes = c.trickleBytes,
                      .cutAfterBytes = c.cutAfterBytes});
        const std::unique_ptr<QNetworkReply> reply = send("GET", "/package");
        QByteArray received;
        // Data is collected as it arrives, and whatever is left is read after the reply finishes,
        // so the bytes delivered before a cut are not lost.
        QObject::connect(reply.get(), &QNetworkReply::readyRead, [&] { received += reply->readAll(); });
        ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); }));
        received += reply->readAll();
        // Content-Length always announces all ten bytes, even for a cut reply, which is why the
        // client reports a short body as an error.
        EXPECT_EQ(reply->rawHeader("Content-Length"), "10");
        EXPECT_EQ(received, c.received);
        // An error is expected exactly for the cases marked as cut.
        EXPECT_EQ(reply->error() != QNetworkReply::NoError, c.cut) << reply->errorString().toStdString();
    }
    // Each case is recorded once, so the client did not send a cut transfer again.
    EXPECT_EQ(server.receivedRequests().size(), cases.size()) << "a cut transfer is not sent again";
}

TEST(FakeServerLifetime, DelayedReplyHoldsOnlyItsOwnRequestAndShutdownEndsIt)
{
    // The server is held in a unique_ptr so the test can destroy it while a reply is still
    // pending.
    auto server = std::make_unique<FakeServer>();
    QNetworkAccessManager manager;
    // Far longer than any test may run: only the shutdown can end this wait.
    server->reply("GET", "/slow", {.body = "slow", .delayMs = 3'600'000});
    server->reply("GET", "/fast", {.body = "fast"});
    const auto get = [&](const char *path) {
        return std::unique_ptr<QNetworkReply>(
            manager.get(QNetworkRequest(QUrl(server->baseUrl() + QLatin1String(path)))));
    };

    const auto slow = get("/slow");
    // Waiting until "/slow" is recorded makes "/fast" arrive second, which proves the delayed
    // reply holds back only its own request.
    ASSERT_TRUE(server->waitForRequests(1, 5000));
    const auto fast = get("/fast");
    ASSERT_TRUE(waitUntil([&] { return fast->isFinished(); }));
    EXPECT_EQ(fast->readAll(), "fast");
    EXPECT_FALSE(slow->isFinished());

    // Destroying the server has to end the hour-long delay, so the slow reply finishes within
    // waitUntil's limit.
    server.reset();
    EXPECT_TRUE(waitUntil([&] { return slow->isFinished(); }));
}

TEST(FakeServerLifetime, EachServerGetsItsOwnPort)
{
    FakeServer first;
    FakeServer second;
    ASSERT_TRUE(first.isListening());
    ASSERT_TRUE(second.isListening());
    // A default-constructed server picks a free port, so two servers listening at the same time
    // differ.
    EXPECT_NE(first.port(), second.port());
    // The base URL is always the loopback address with the chosen port.
    EXPECT_EQ(first.baseUrl(), QStringLiteral("http://127.0.0.1:%1").arg(first.port()));

    // Asking for a port that is already in use leaves the server not listening, and it then
    // reports port 0.
    FakeServer taken(first.port());
    EXPECT_FALSE(taken.isListening());
    EXPECT_EQ(taken.port(), 0);
}

} // namespace
