/*
 * Tests UrlConnection against a FakeServer, with a Recorder delegate that writes each callback
 * down as a short string. Each case starts a connection, checks that nothing was reported inside
 * start(), waits for "finished" or "failed", and then compares the event list and the collected
 * body. The cases cover answers of any status, failures where no answer comes (a bad URL, a
 * refused port, the idle timeout, the overall deadline), and silence after the context is
 * destroyed or the connection is cancelled. The last test also checks that the token in the path
 * never shows up in an error message or a log line.
 */
#include "platform/http/UrlConnection.h"

#include "platform/http/UrlConnectionDelegate.h"
#include "support/FakeServer.h"
#include "support/LogCapture.h"
#include "support/WaitUntil.h"

#include <QPointer>
#include <QTcpServer>
#include <gtest/gtest.h>
#include <memory>

using platform::HttpError;
using platform::UrlConnection;
using namespace std::chrono_literals;

namespace {

// Writes down every callback in order, the way a screen would see them.
class Recorder : public QObject, public platform::UrlConnectionDelegate
{
public:
    // Keeps the URL the connection reports, so the test can check it is the one that was
    // requested.
    void connectionReceivedResponse(UrlConnection *, const QUrl &url, int status) override
    {
        events.append(QStringLiteral("response %1").arg(status));
        responseUrl = url;
    }
    void connectionReceivedData(UrlConnection *, const QByteArray &data) override
    {
        // Runs of data chunks fold into one "data" event, so the 200000-byte body matches the same
        // expected list however many reads it takes; every chunk is still appended to body.
        if (events.isEmpty() || events.last() != "data")
            events.append("data");
        body += data;
    }
    void connectionFailed(UrlConnection *, const HttpError &failure) override
    {
        events.append("failed");
        error = failure;
    }
    void connectionFinished(UrlConnection *) override { events.append("finished"); }

    // This is the condition each test waits on, since either terminal callback ends a connection.
    bool ended() const { return events.contains("failed") || events.contains("finished"); }

    QStringList events;
    QUrl responseUrl;
    QByteArray body;
    HttpError error;
};

// The last field delays the reply by that many milliseconds, which the timeout cases rely on.
FakeServer::Reply textReply(int status, const QByteArray &body, int delayMs = 0)
{
    return {status, QStringLiteral("application/json"), body, delayMs};
}

TEST(UrlConnectionTest, AnswersArriveAsResponseDataAndFinish)
{
    FakeServer server;
    const QByteArray big(200000, 'x');
    // The "*" stands for the token segment: requests with "tok" or "SECRET-TOKEN" there, and with
    // a query added, still get these replies.
    server.reply("GET", "/api/*/KX_Runs/EndRun", textReply(200, R"({"Success":1,"Data":{"Scores":120}})"));
    server.reply("GET", "/api/*/KX_Runs/Big", textReply(200, big));
    server.reply("GET", "/api/*/KX_Runs/Missing", textReply(404, "no such run"));
    // The Empty row expects no "data" event, because an empty body gives no data callback.
    server.reply("GET", "/api/*/KX_Runs/Empty", textReply(200, ""));
    const struct
    {
        const char *path;
        QStringList events;
        QByteArray body;
    } rows[] = {
        {"/api/tok/KX_Runs/EndRun?Scores=abc",
         {"response 200", "data", "finished"},
         R"({"Success":1,"Data":{"Scores":120}})"},
        {"/api/tok/KX_Runs/Big", {"response 200", "data", "finished"}, big},
        // A status outside 200-299 is still an answer, for the delegate to judge.
        {"/api/tok/KX_Runs/Missing", {"response 404", "data", "finished"}, "no such run"},
        {"/api/tok/KX_Runs/Empty", {"response 200", "finished"}, ""},
    };
    for (const auto &row : rows) {
        Recorder recorder;
        const QUrl url(server.baseUrl() + row.path);
        // The recorder serves as both the context and the delegate, so the connection lives no
        // longer than this loop pass.
        UrlConnection *connection = UrlConnection::start(&recorder, url, &recorder);
        ASSERT_NE(connection, nullptr);
        // Callbacks come later from the event loop, never synchronously from inside start().
        EXPECT_TRUE(recorder.events.isEmpty()) << "nothing inside the call";
        ASSERT_TRUE(waitUntil([&] { return recorder.ended(); })) << row.path;
        EXPECT_EQ(recorder.events, row.events) << row.path;
        EXPECT_EQ(recorder.body, row.body) << row.path;
        EXPECT_EQ(recorder.responseUrl, url);
    }
    // The server must see the target exactly as given, with the query "Scores=abc" unchanged.
    EXPECT_EQ(server.receivedTargets().first(), "/api/tok/KX_Runs/EndRun?Scores=abc") << "the URL as given";
}

TEST(UrlConnectionTest, NoAnswerEndsInOneFailure)
{
    FakeServer server;
    server.reply("GET", "/slow", textReply(200, "{}", 3000));
    // Listening and then closing leaves a local port where nothing listens, so connecting to it is
    // refused and gives Network.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString refusedUrl = QStringLiteral("http://127.0.0.1:%1/x").arg(closed.serverPort());
    closed.close();
    const struct
    {
        QUrl url;
        HttpError::Code code;
    } rows[] = {
        {QUrl(), HttpError::Code::InvalidUrl},
        {QUrl("ftp://127.0.0.1/x"), HttpError::Code::InvalidUrl},
        {QUrl("http://"), HttpError::Code::InvalidUrl},
        {QUrl(refusedUrl), HttpError::Code::Network},
        {QUrl(server.baseUrl() + "/slow"), HttpError::Code::Timeout},
    };
    for (const auto &row : rows) {
        Recorder recorder;
        // The fourth argument is the idle timeout: /slow waits 3000 ms before answering, so 300 ms
        // runs out first and gives Timeout.
        UrlConnection::start(&recorder, row.url, &recorder, 300ms);
        EXPECT_TRUE(recorder.events.isEmpty());
        ASSERT_TRUE(waitUntil([&] { return recorder.ended(); })) << row.url.toString().toStdString();
        // A failure before any answer gives exactly one event, with no response or data before it.
        EXPECT_EQ(recorder.events, QStringList{"failed"}) << row.url.toString().toStdString();
        EXPECT_EQ(recorder.error.code, row.code) << row.url.toString().toStdString();
    }
}

TEST(UrlConnectionTest, TricklingServerFailsAtTheDeadline)
{
    // A byte every 20 ms keeps the idle timeout from ever running out; the body would take half an hour.
    FakeServer server;
    // One byte every 20 ms for 100000 bytes takes 2000 s, so only a deadline can end this request.
    server.reply("GET", "/trickle", {.body = QByteArray(100000, 'x'), .trickleMs = 20});
    Recorder recorder;
    // Idle timeout 10 s and deadline 2 s: the response and some data arrive first, then the
    // deadline turns the request into a failure.
    UrlConnection::start(&recorder, QUrl(server.baseUrl() + "/trickle"), &recorder, 10s, 2s);
    ASSERT_TRUE(waitUntil([&] { return recorder.ended(); }));
    EXPECT_EQ(recorder.events, QStringList({"response 200", "data", "failed"}));
    EXPECT_EQ(recorder.error.code, HttpError::Code::Timeout);
}

TEST(UrlConnectionTest, GoneContextHearsNothingAndTheTokenIsNeverLogged)
{
    // Collects every log line written during the test, for the check at the end.
    LogCapture log;

    FakeServer server;
    server.reply("GET", "/api/*/KX_Runs/Slow", textReply(200, "{}", 400));
    Recorder recorder;
    {
        // The screen is the connection's context: deleting it must delete the connection before
        // the 400 ms reply arrives.
        auto screen = std::make_unique<QObject>();
        QPointer<UrlConnection> connection = UrlConnection::start(
            screen.get(), QUrl(server.baseUrl() + "/api/SECRET-TOKEN/KX_Runs/Slow"), &recorder);
        // Waiting until the server has the request makes sure the connection was in flight when
        // its context went away.
        ASSERT_TRUE(server.waitForRequests(1));
        screen.reset();
        EXPECT_TRUE(connection.isNull()) << "the connection goes with its screen";
    }
    Recorder cancelled;
    QPointer<UrlConnection> connection = UrlConnection::start(
        &cancelled, QUrl(server.baseUrl() + "/api/SECRET-TOKEN/KX_Runs/Slow"), &cancelled);
    ASSERT_TRUE(server.waitForRequests(2));
    // Cancelling deletes the connection (checked as null at the end), and its delegate never hears
    // from it.
    connection->cancel();
    Recorder failing;
    // A 100 ms timeout against the 400 ms delay makes this one fail, so its error message can be
    // checked for the token.
    UrlConnection::start(&failing, QUrl(server.baseUrl() + "/api/SECRET-TOKEN/KX_Runs/Slow"), &failing,
                         100ms);
    // A request sent after the others ends after them, so their replies have come and gone by then.
    Recorder later;
    UrlConnection::start(&later, QUrl(server.baseUrl() + "/api/SECRET-TOKEN/KX_Runs/Slow"), &later);
    // Waiting for "later" means the replies for the destroyed and cancelled connections have
    // already come.
    ASSERT_TRUE(waitUntil([&] { return failing.ended() && later.ended(); }));

    EXPECT_TRUE(recorder.events.isEmpty());
    EXPECT_TRUE(cancelled.events.isEmpty());
    EXPECT_TRUE(connection.isNull());
    EXPECT_EQ(later.events, QStringList({"response 200", "data", "finished"}));
    // The failure message must not contain the token from the path.
    EXPECT_FALSE(failing.error.message.contains("SECRET"));
    for (const QString &line : log.lines())
        EXPECT_FALSE(line.contains("SECRET")) << line.toStdString();
}

} // namespace
