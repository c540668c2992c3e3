/*
 * Tests HttpClient against a FakeServer on the loopback interface. Each request reports through an
 * Outcome, which records the reply, the error, the progress calls and how many times the request
 * ended. The fixture tests run once for requests that may be repeated and once for requests sent
 * once. Each starts a request, waits with waitUntil until it has ended, then checks how it was
 * classed: a JSON value, an undefined value for an empty body, or a failure coded by its cause.
 * Further cases cover the size limit, progress with and without a length, timeouts, a context
 * deleted early, and a request sent once never being resent.
 */
#include "platform/http/HttpClient.h"

#include "support/FakeServer.h"
#include "support/WaitUntil.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <atomic>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

using platform::HttpClient;
using platform::HttpError;
using namespace std::chrono_literals;

namespace {

struct ProgressCall
{
    qint64 chunk;
    qint64 totalRead;
    qint64 totalExpected;
};

// Everything one request reported.
struct Outcome
{
    int endings = 0; // Completed and Fail calls together
    std::optional<QJsonValue> reply;
    std::optional<HttpError> error;
    std::vector<ProgressCall> progress;

    // The lambdas capture this, which is why each test keeps its Outcome alive until the request
    // has ended or its context is gone.
    HttpClient::Callbacks callbacks()
    {
        return {[this](const QJsonValue &value) {
                    reply = value;
                    ++endings;
                },
                [this](const HttpError &failure) {
                    error = failure;
                    ++endings;
                },
                [this](qint64 chunk, qint64 totalRead, qint64 totalExpected) {
                    progress.push_back({chunk, totalRead, totalExpected});
                }};
    }
    // This is true after either kind of ending; endings itself lets a test check that there was
    // only one.
    bool ended() const { return endings > 0; }
};

QJsonValue parsed(const QByteArray &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    // This mirrors the reply's top level, an object or an array, so an expected value can be built
    // from a case's body. A body that does not parse gives an empty object.
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

// Holds a server worker until the test lets it go (bounded, so a failing test cannot hang the run).
void holdUntil(const std::atomic<bool> &flag)
{
    // After five seconds the worker goes on even without the flag, and the test then fails on its
    // own checks.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!flag && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
}

using Delivery = HttpClient::Delivery;

// Every behaviour holds alike for requests that may be sent again and for those sent once, which go on a
// connection of their own.
class HttpClientTest : public ::testing::TestWithParam<Delivery>
{
protected:
    // FakeServer chooses its own port, so every address is built from its base URL.
    QUrl url(const QString &path) const { return QUrl(server.baseUrl() + path); }
    Delivery delivery() const { return GetParam(); }

    Outcome get(const QString &path, std::chrono::milliseconds timeout = HttpClient::defaultTimeout)
    {
        Outcome outcome;
        HttpClient::get(&context, url(path), outcome.callbacks(), timeout, HttpClient::defaultDeadline,
                        delivery());
        // EXPECT is used because an ASSERT cannot return from a function that has a value. A
        // request that never ends gives an empty Outcome, which the caller's checks then reject.
        EXPECT_TRUE(waitUntil([&] { return outcome.ended(); }));
        return outcome;
    }

    FakeServer server;
    QObject context;
};

// This is how a ReplyCase must end. Value is a parsed reply, None is a reply that is an undefined
// value, and Failure is an error carrying the case's code.
enum class Expect
{
    Value,
    None,
    Failure
};

struct ReplyCase
{
    const char *name;
    int status;
    QString contentType; // empty: no Content-Type header
    QByteArray body;
    Expect expect;
    HttpError::Code code = HttpError::Code::Network; // for failures
};

class HttpClientReplyTest : public ::testing::TestWithParam<std::tuple<ReplyCase, Delivery>>
{
protected:
    FakeServer server;
    QObject context;
};

TEST_P(HttpClientReplyTest, ClassifiesReply)
{
    const auto &[reply, delivery] = GetParam();
    server.reply("GET", "/reply", FakeServer::Reply{reply.status, reply.contentType, reply.body});

    Outcome outcome;
    HttpClient::get(&context, QUrl(server.baseUrl() + "/reply"), outcome.callbacks(),
                    HttpClient::defaultTimeout, HttpClient::defaultDeadline, delivery);
    ASSERT_TRUE(waitUntil([&] { return outcome.ended(); }));

    // Each case ends exactly once, whichever way it ends.
    EXPECT_EQ(outcome.endings, 1);
    switch (reply.expect) {
    case Expect::Value:
        ASSERT_TRUE(outcome.reply);
        EXPECT_EQ(*outcome.reply, parsed(reply.body));
        break;
    case Expect::None:
        ASSERT_TRUE(outcome.reply);
        // An empty or whitespace body reaches the success callback as an undefined value, not as a
        // failure.
        EXPECT_TRUE(outcome.reply->isUndefined());
        break;
    case Expect::Failure:
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->code, reply.code) << outcome.error->message.toStdString();
        EXPECT_FALSE(outcome.error->message.isEmpty());
        // The message must not name the server's port, so no part of the address reaches what a
        // caller shows or logs.
        EXPECT_FALSE(outcome.error->message.contains(QString::number(server.port())));
        break;
    }
}

const QString json = QStringLiteral("application/json");
const QString html = QStringLiteral("text/html");
using Code = HttpError::Code;

// A media type is matched on its name alone, in any case and without its parameters, against
// application/json, text/json and text/javascript; application/jsonp only starts alike and fails.
// Any status from 200 to 299 succeeds. The status is checked before the type, so the 404 with an
// HTML body fails as HttpStatus. An empty body passes without a type but fails under text/html.
INSTANTIATE_TEST_SUITE_P(
    StatusTypeBody, HttpClientReplyTest,
    ::testing::Combine(
        ::testing::Values(
            ReplyCase{"JsonObject", 200, json, R"({"Success":1,"Data":{"Token":"t"}})", Expect::Value},
            ReplyCase{"TypeWithParameterAndCase", 200, "Application/JSON; charset=utf-8", "[1,2]",
                      Expect::Value},
            ReplyCase{"TextJson", 200, "text/json", "{}", Expect::Value},
            ReplyCase{"TextJavascript", 201, "text/javascript", R"({"a":"深圳"})", Expect::Value},
            ReplyCase{"LastSuccessStatus", 299, json, "{}", Expect::Value},
            ReplyCase{"EmptyBody", 200, json, "", Expect::None},
            ReplyCase{"BlankBody", 200, json, " \r\n\t", Expect::None},
            ReplyCase{"EmptyBodyWithoutType", 200, "", "", Expect::None},
            ReplyCase{"NoContent", 204, "", "", Expect::None},
            ReplyCase{"EmptyBodyOfOtherType", 200, html, "", Expect::Failure, Code::ContentType},
            ReplyCase{"JsonBodyAsHtml", 200, html, R"({"Success":1})", Expect::Failure, Code::ContentType},
            ReplyCase{"BodyWithoutType", 200, "", R"({"Success":1})", Expect::Failure, Code::ContentType},
            ReplyCase{"TypeNameOnlyStartsAlike", 200, "application/jsonp", "{}", Expect::Failure,
                      Code::ContentType},
            ReplyCase{"Garbage", 200, json, "<html>oops</html>", Expect::Failure, Code::InvalidJson},
            ReplyCase{"Truncated", 200, json, R"({"Success":)", Expect::Failure, Code::InvalidJson},
            ReplyCase{"ServerError", 500, json, R"({"Success":0})", Expect::Failure, Code::HttpStatus},
            ReplyCase{"StaleSessionStatus", 401, json, R"({"ErrMsg":"NotLogin"})", Expect::Failure,
                      Code::HttpStatus},
            ReplyCase{"NotFound", 404, html, "nope", Expect::Failure, Code::HttpStatus}),
        ::testing::Values(Delivery::MayRepeat, Delivery::Once)),
    [](const ::testing::TestParamInfo<std::tuple<ReplyCase, Delivery>> &info) {
        // Sent-once rows get a suffix, so the two deliveries of one case have distinct names.
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == Delivery::Once ? "_SentOnce" : "");
    });

// A reply at the size limit is taken; one byte more fails as a network failure before its body is read.
TEST_P(HttpClientTest, AReplyOverTheSizeLimitFailsAsTheNetworkDoes)
{
    const struct
    {
        const char *name;
        qint64 size;
        bool taken;
    } cases[] = {
        {.name = "at the limit", .size = HttpClient::maxReplyBytes, .taken = true},
        {.name = "one byte over", .size = HttpClient::maxReplyBytes + 1, .taken = false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The body is a one-element array padded with spaces. "[1" and "]" take 3 bytes, so the
        // body is exactly size bytes and parses as [1].
        QByteArray body = "[1" + QByteArray(c.size - 3, ' ') + "]";
        ASSERT_EQ(body.size(), c.size);
        server.reply("GET", "/large", FakeServer::Reply{200, json, body});
        const Outcome outcome = get("/large");
        EXPECT_EQ(outcome.endings, 1);
        if (c.taken) {
            ASSERT_TRUE(outcome.reply);
            EXPECT_EQ(*outcome.reply, QJsonValue(QJsonArray{1}));
        } else {
            ASSERT_TRUE(outcome.error);
            EXPECT_EQ(outcome.error->code, Code::Network);
            EXPECT_EQ(outcome.error->message,
                      QString("A reply larger than %1 bytes").arg(HttpClient::maxReplyBytes));
        }
    }
}

// The refused media type is the server's text: its message, written for the log, quotes it escaped and cut.
TEST_P(HttpClientTest, ARefusedMediaTypeIsQuotedEscapedAndCut)
{
    // The type holds an escape character and 200 trailing letters.
    server.reply("GET", "/odd", FakeServer::Reply{200, "text/x\x1b[2Jy" + QString(200, u'z'), "{}"});
    const Outcome outcome = get("/odd");
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code, Code::ContentType);
    EXPECT_EQ(outcome.error->message, R"(A reply of the unaccepted media type "text/x\u{1b}[2jy)" +
                                          QString(69, u'z') + "… (131 more)\"")
        << outcome.error->message.toStdString();
}

TEST_P(HttpClientTest, StatusFailureCarriesTheStatus)
{
    server.reply("GET", "/broken", FakeServer::Reply{503, json, "{}"});
    const Outcome outcome = get("/broken");
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->httpStatus, 503);
}

TEST_P(HttpClientTest, RefusedConnectionFailsWithoutNamingTheAddress)
{
    // Nothing listens on port 1 of the loopback interface.
    Outcome outcome;
    // The path carries a secret-looking segment, to show that the message names neither the path
    // nor the host.
    HttpClient::get(&context, QUrl(QStringLiteral("http://127.0.0.1:1/api/secret-token/x")),
                    outcome.callbacks(), HttpClient::defaultTimeout, HttpClient::defaultDeadline, delivery());
    ASSERT_TRUE(waitUntil([&] { return outcome.ended(); }));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code, Code::Network);
    EXPECT_FALSE(outcome.error->message.contains("secret-token"));
    EXPECT_FALSE(outcome.error->message.contains("127.0.0.1"));
    EXPECT_FALSE(outcome.error->mayHaveReachedServer) << "nothing left without a connection";
}

TEST_P(HttpClientTest, InvalidUrlFailsLaterWithoutReachingTheServer)
{
    // An empty URL, text that is no URL, a scheme without a host, and an unsupported scheme all
    // fail as InvalidUrl.
    for (const QString &address : {QString(), QStringLiteral("not a url"), QStringLiteral("http://"),
                                   QStringLiteral("ftp://127.0.0.1/file")}) {
        SCOPED_TRACE(address.toStdString());
        Outcome outcome;
        HttpClient::get(&context, QUrl(address), outcome.callbacks(), HttpClient::defaultTimeout,
                        HttpClient::defaultDeadline, delivery());
        // The failure comes later from the event loop, not from inside get, so the caller is not
        // called back before get returns.
        EXPECT_FALSE(outcome.ended()) << "the caller must not be re-entered";
        ASSERT_TRUE(waitUntil([&] { return outcome.ended(); }));
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->code, Code::InvalidUrl);
        EXPECT_FALSE(outcome.error->mayHaveReachedServer);
    }
    // None of these addresses reached the fake server.
    EXPECT_TRUE(server.receivedTargets().isEmpty());
}

TEST_P(HttpClientTest, ProgressCountsChunksAgainstTheContentLength)
{
    // About 300 KiB arrives in several chunks, so the running total is checked at each one.
    QByteArray body = "[\"" + QByteArray(300 * 1024, 'x') + "\"]";
    server.reply("GET", "/big", FakeServer::Reply{200, json, body});

    const Outcome outcome = get("/big");

    ASSERT_TRUE(outcome.reply);
    ASSERT_FALSE(outcome.progress.empty());
    qint64 sum = 0;
    for (const ProgressCall &call : outcome.progress) {
        EXPECT_GT(call.chunk, 0);
        sum += call.chunk;
        EXPECT_EQ(call.totalRead, sum);
        // Each call expects the Content-Length the fake server sent.
        EXPECT_EQ(call.totalExpected, body.size());
    }
    EXPECT_EQ(sum, body.size());
}

TEST_P(HttpClientTest, ProgressWithoutContentLengthExpectsMinusOne)
{
    // The end of the body is the end of the connection: no length is sent.
    const QByteArray body = "{\"Data\":\"" + QByteArray(100 * 1024, 'y') + "\"}";
    // A bare socket server is used because this reply must go out without a Content-Length and end
    // by closing the connection.
    QTcpServer unsized;
    ASSERT_TRUE(unsized.listen(QHostAddress::LocalHost));
    QObject::connect(&unsized, &QTcpServer::newConnection, [&] {
        QTcpSocket *socket = unsized.nextPendingConnection();
        auto request = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, request, body] {
            *request += socket->readAll();
            // The request may arrive in pieces, so the answer waits for the blank line that ends
            // its headers.
            if (!request->contains("\r\n\r\n"))
                return;
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n" +
                          body);
            socket->disconnectFromHost();
        });
    });

    Outcome outcome;
    HttpClient::get(&context, QUrl(QStringLiteral("http://127.0.0.1:%1/unsized").arg(unsized.serverPort())),
                    outcome.callbacks(), HttpClient::defaultTimeout, HttpClient::defaultDeadline, delivery());
    ASSERT_TRUE(waitUntil([&] { return outcome.ended(); }));

    ASSERT_TRUE(outcome.reply);
    EXPECT_EQ(*outcome.reply, parsed(body));
    ASSERT_FALSE(outcome.progress.empty());
    qint64 sum = 0;
    for (const ProgressCall &call : outcome.progress) {
        sum += call.chunk;
        EXPECT_EQ(call.totalRead, sum);
        // Without a length, -1 stands for an unknown total.
        EXPECT_EQ(call.totalExpected, -1);
    }
    EXPECT_EQ(sum, body.size());
}

TEST_P(HttpClientTest, SilentServerTimesOut)
{
    // The reply is held back for a minute, so the 100 ms idle timeout ends the request first, and
    // only once.
    server.reply("GET", "/silent", FakeServer::Reply{200, json, "{}", 60000});
    const Outcome outcome = get("/silent", 100ms);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code, Code::Timeout);
    EXPECT_EQ(outcome.endings, 1);
}

TEST_P(HttpClientTest, TricklingServerFailsAtTheDeadline)
{
    // A byte every 20 ms keeps the idle timeout from ever running out; the body would take half an hour.
    server.reply("GET", "/trickle", {.body = "[\"" + QByteArray(100000, 'x') + "\"]", .trickleMs = 20});
    Outcome outcome;
    // The 2 s overall deadline, not the 10 s idle timeout, is what ends this request.
    HttpClient::get(&context, url("/trickle"), outcome.callbacks(), 10s, 2s, delivery());
    ASSERT_TRUE(waitUntil([&] { return outcome.ended(); }));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code, Code::Timeout);
    EXPECT_FALSE(outcome.progress.empty()) << "bytes were arriving";
    EXPECT_EQ(outcome.endings, 1);
}

TEST_P(HttpClientTest, ContextDeletedBeforeTheReplyCallsNothing)
{
    std::atomic<bool> contextGone = false;
    std::atomic<bool> firstAnswered = false;
    // The first reply is held until the context is deleted, and the second until the first has
    // gone out. When the second request ends, the first reply has had its chance, so no endings
    // and no progress show that the deleted context silenced its callbacks.
    server.route("GET", "/first", [&](const FakeServer::Request &) {
        holdUntil(contextGone);
        firstAnswered = true;
        return FakeServer::Reply{200, json, R"({"late":true})"};
    });
    // Answered only after the first reply has gone out, so by its end the first would have been delivered.
    server.route("GET", "/second", [&](const FakeServer::Request &) {
        holdUntil(firstAnswered);
        return FakeServer::Reply{200, json, "{}", 100};
    });

    auto *doomed = new QObject;
    Outcome dropped;
    HttpClient::get(doomed, url("/first"), dropped.callbacks(), HttpClient::defaultTimeout,
                    HttpClient::defaultDeadline, delivery());
    // Deleting only once the server has the request makes the reply truly in flight.
    ASSERT_TRUE(server.waitForRequests(1));
    delete doomed;
    contextGone = true;
    const Outcome control = get("/second");

    EXPECT_TRUE(control.reply);
    EXPECT_EQ(dropped.endings, 0);
    EXPECT_TRUE(dropped.progress.empty());
}

TEST_P(HttpClientTest, ContextDeletedBeforeAnInvalidUrlFailsCallsNothing)
{
    auto *doomed = new QObject;
    Outcome dropped;
    HttpClient::get(doomed, QUrl(QStringLiteral("not a url")), dropped.callbacks(),
                    HttpClient::defaultTimeout, HttpClient::defaultDeadline, delivery());
    // The context is deleted before the event loop runs, so before the deferred InvalidUrl failure
    // could fire.
    delete doomed;
    Outcome control;
    // A second bad URL on a live context: once it has failed, the first one's failure has had the
    // same chance to be delivered.
    HttpClient::get(&context, QUrl(QStringLiteral("not a url")), control.callbacks());
    ASSERT_TRUE(waitUntil([&] { return control.ended(); }));
    EXPECT_EQ(dropped.endings, 0);
}

TEST_P(HttpClientTest, PostSendsJsonAndAcceptsOnlyTheGivenTypes)
{
    const QJsonObject body{{"1", "contact"}, {"2", "建议"}};
    server.reply("POST", "/html", FakeServer::Reply{200, html, R"({"ok":1})"});
    server.reply("POST", "/json", FakeServer::Reply{200, json, R"({"ok":1})"});

    Outcome asHtml;
    // Both posts accept only text/html. The HTML reply is parsed as JSON and taken, and the JSON
    // reply is refused for its type.
    HttpClient::post(&context, url("/html"), QJsonDocument(body), {html}, asHtml.callbacks(),
                     HttpClient::defaultTimeout, HttpClient::defaultDeadline, delivery());
    Outcome asJson;
    HttpClient::post(&context, url("/json"), QJsonDocument(body), {html}, asJson.callbacks(),
                     HttpClient::defaultTimeout, HttpClient::defaultDeadline, delivery());
    ASSERT_TRUE(waitUntil([&] { return asHtml.ended() && asJson.ended(); }));

    ASSERT_TRUE(asHtml.reply);
    EXPECT_EQ(*asHtml.reply, QJsonValue(QJsonObject{{"ok", 1}}));
    ASSERT_TRUE(asJson.error);
    EXPECT_EQ(asJson.error->code, Code::ContentType);
    for (const FakeServer::Request &request : server.receivedRequests()) {
        EXPECT_EQ(request.method, "POST");
        // The request body is sent as JSON, whatever reply types are accepted.
        EXPECT_EQ(request.contentType(), "application/json");
        EXPECT_EQ(QJsonDocument::fromJson(request.body).object(), body);
    }
}

TEST_P(HttpClientTest, PostSendsBytesAsTheyAreAndTheWildcardAcceptsAnyType)
{
    // The length of 20 is passed, so the NUL and the bytes after it are kept.
    const QByteArray bytes("--b\r\n\x00\xff\xd8 text\r\n--b--", 20);
    server.reply("POST", "/octets", FakeServer::Reply{200, "application/octet-stream", R"({"ok":1})"});
    // A reply with no Content-Type at all still passes the wildcard.
    server.reply("POST", "/unnamed", FakeServer::Reply{200, "", R"([1])"});
    server.reply("POST", "/page", FakeServer::Reply{200, html, "<html></html>"});

    Outcome octets;
    HttpClient::post(&context, url("/octets"), bytes, "multipart/form-data; boundary=b", {"*/*"},
                     octets.callbacks(), HttpClient::defaultTimeout, HttpClient::defaultDeadline, delivery());
    Outcome unnamed;
    HttpClient::post(&context, url("/unnamed"), bytes, "multipart/form-data; boundary=b", {"*/*"},
                     unnamed.callbacks(), HttpClient::defaultTimeout, HttpClient::defaultDeadline,
                     delivery());
    Outcome page;
    HttpClient::post(&context, url("/page"), bytes, "multipart/form-data; boundary=b", {"*/*"},
                     page.callbacks(), HttpClient::defaultTimeout, HttpClient::defaultDeadline, delivery());
    ASSERT_TRUE(waitUntil([&] { return octets.ended() && unnamed.ended() && page.ended(); }));

    ASSERT_TRUE(octets.reply);
    EXPECT_EQ(*octets.reply, QJsonValue(QJsonObject{{"ok", 1}}));
    ASSERT_TRUE(unnamed.reply);
    EXPECT_EQ(*unnamed.reply, QJsonValue(QJsonArray{1}));
    ASSERT_TRUE(page.error) << "a wildcard accepts any type, not any body";
    EXPECT_EQ(page.error->code, Code::InvalidJson);
    for (const FakeServer::Request &request : server.receivedRequests()) {
        EXPECT_EQ(request.contentType(), "multipart/form-data; boundary=b");
        // The bytes go out unchanged, so the Content-Length is their raw 20.
        EXPECT_EQ(request.header("Content-Length"), "20");
        EXPECT_EQ(request.body, bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Deliveries, HttpClientTest, ::testing::Values(Delivery::MayRepeat, Delivery::Once),
                         [](const ::testing::TestParamInfo<Delivery> &info) {
                             // The names tell the two deliveries apart in the output.
                             return std::string(info.param == Delivery::Once ? "SentOnce" : "MayRepeat");
                         });

// A request sent once reaches the server once however its answer is lost, and its failure says that the
// server may have acted on it.
TEST(HttpClientSentOnceTest, ALostAnswerNeverSendsTheRequestAgain)
{
    // Three ways an answer is lost: the connection closes after a 300 ms silence, it closes nine
    // bytes into the answer, or the server stays silent past the 500 ms timeout.
    const struct
    {
        const char *name;
        FakeServer::Reply reply;
    } cases[] = {
        {.name = "closed after a silence",
         .reply = {.body = "{}", .delayMs = 300, .closeWithoutAnswer = true}},
        {.name = "closed mid-answer",
         .reply = {.body = R"({"Success":1,"Data":{"Gold":3000}})", .cutAfterBytes = 9}},
        {.name = "silent past the timeout", .reply = {.body = "{}", .delayMs = 2000}},
    };
    for (const auto &c : cases) {
        for (const bool post : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (post ? ", posted" : ""));
            // A fresh server for each run starts the request count at zero.
            FakeServer server;
            server.reply(post ? "POST" : "GET", "/BuyGold", c.reply);
            QObject context;
            Outcome outcome;
            const QUrl url(server.baseUrl() + "/BuyGold");
            if (post)
                HttpClient::post(&context, url, QJsonDocument(QJsonObject{{"Gold", 2000}}),
                                 HttpClient::jsonContentTypes(), outcome.callbacks(), 500ms,
                                 HttpClient::defaultDeadline, Delivery::Once);
            else
                HttpClient::get(&context, url, outcome.callbacks(), 500ms, HttpClient::defaultDeadline,
                                Delivery::Once);
            ASSERT_TRUE(waitUntil([&] { return outcome.ended(); }));
            ASSERT_TRUE(outcome.error);
            // Each loss comes after the request went out, so the failure must say that the server
            // may have acted on it.
            EXPECT_TRUE(outcome.error->mayHaveReachedServer);
            // Long enough for a resend to have arrived.
            server.waitForRequests(2, 500);
            // Only the first request was ever received, for GET and POST alike.
            EXPECT_EQ(server.receivedRequests().size(), 1);
        }
    }
}

} // namespace
