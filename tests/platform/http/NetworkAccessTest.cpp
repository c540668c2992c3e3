/*
 * Tests the start hold of NetworkAccess. While starts are held, main-thread requests made through
 * HttpClient::get or UrlConnection::start wait unsent, and releaseStarts sends them. Each test
 * holds in SetUp and releases in TearDown, and the server answers every GET with {"ok":1}.
 * HeardReply and HeardConnection record callbacks so that tests can count how many times a request
 * ended and in what order a connection's events came. A request answered from another thread
 * proves the server is reachable while the held ones stay silent.
 */
#include "platform/http/NetworkAccess.h"

#include "platform/http/HttpClient.h"
#include "platform/http/UrlConnection.h"
#include "platform/http/UrlConnectionDelegate.h"
#include "support/FakeServer.h"
#include "support/WaitUntil.h"

#include <QEventLoop>
#include <QJsonObject>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using platform::HttpClient;
using platform::HttpError;
using platform::NetworkAccess;
using platform::UrlConnection;
using namespace std::chrono_literals;

namespace {

// What one HttpClient request was told.
struct HeardReply
{
    // Counts both success and failure, so a test can check that a request ended exactly once.
    int endings = 0;
    std::optional<QJsonValue> reply;
    std::optional<HttpError> error;

    // The callbacks capture this, so the HeardReply must outlive its request; each test keeps it
    // alive until the test ends.
    HttpClient::Callbacks callbacks()
    {
        return {.completed =
                    [this](const QJsonValue &value) {
                        reply = value;
                        ++endings;
                    },
                .fail =
                    [this](const HttpError &failure) {
                        error = failure;
                        ++endings;
                    },
                .progress = {}};
    }
};

// What one URL connection was told, in order.
class HeardConnection : public QObject, public platform::UrlConnectionDelegate
{
public:
    void connectionReceivedResponse(UrlConnection *, const QUrl &, int status) override
    {
        events.append(QStringLiteral("response %1").arg(status));
    }
    void connectionReceivedData(UrlConnection *, const QByteArray &data) override { body += data; }
    void connectionFailed(UrlConnection *, const HttpError &) override { events.append("failed"); }
    void connectionFinished(UrlConnection *) override { events.append("finished"); }

    // Either failure or finish counts as the end of a connection.
    bool ended() const { return events.contains("failed") || events.contains("finished"); }

    QStringList events;
    QByteArray body;
};

// Starts are held from the start of each test to its end, as the app holds them until its first frame.
class NetworkAccessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        NetworkAccess::holdStarts();
        server.replyJson("GET", "/*", R"({"ok":1})");
    }
    void TearDown() override { NetworkAccess::releaseStarts(); }

    QUrl url(const QString &path) const { return QUrl(server.baseUrl() + path); }

    // A request of another thread, which is never held; true once it was answered.
    bool answeredOnAnotherThread(const QString &path)
    {
        bool answered = false;
        // The thread runs its own event loop until the request completes or fails; answered is
        // captured by reference and read only once the thread has finished.
        std::unique_ptr<QThread> thread(QThread::create([&] {
            QEventLoop loop;
            QObject context;
            // The context is created on the new thread, so the request belongs to that thread
            // rather than to the main one.
            HttpClient::get(&context, url(path),
                            {.completed =
                                 [&](const QJsonValue &) {
                                     answered = true;
                                     loop.quit();
                                 },
                             .fail = [&](const HttpError &) { loop.quit(); },
                             .progress = {}});
            loop.exec();
        }));
        thread->start();
        // The main thread's events flow meanwhile: a request sent despite the hold would leave now.
        return waitUntil([&] { return thread->isFinished(); }) && answered;
    }

    FakeServer server;
    QObject context;
};

TEST_F(NetworkAccessTest, HeldRequestsWaitUnsentAndLeaveAtTheRelease)
{
    HeardReply login;
    HttpClient::get(&context, url("/login"), login.callbacks());
    HeardConnection catalogue;
    // Even while held, start returns a connection that reports running, though nothing has been
    // sent.
    UrlConnection *connection = UrlConnection::start(&catalogue, url("/catalogue"), &catalogue);
    ASSERT_NE(connection, nullptr);
    EXPECT_TRUE(connection->isRunning());

    // Only the other thread's request reached the server, and neither held request has heard
    // anything.
    ASSERT_TRUE(answeredOnAnotherThread("/other"));
    EXPECT_EQ(server.receivedTargets(), QStringList{"/other"});
    EXPECT_EQ(login.endings, 0);
    EXPECT_TRUE(catalogue.events.isEmpty());

    NetworkAccess::releaseStarts();
    EXPECT_FALSE(NetworkAccess::startsHeld());
    // After the release both held requests go out; the connection then reports its response before
    // finishing.
    ASSERT_TRUE(waitUntil([&] { return login.endings > 0 && catalogue.ended(); }));
    ASSERT_TRUE(login.reply);
    EXPECT_EQ(*login.reply, QJsonValue(QJsonObject{{"ok", 1}}));
    EXPECT_EQ(catalogue.events, QStringList({"response 200", "finished"}));
    EXPECT_EQ(catalogue.body, R"({"ok":1})");

    // Released, a request leaves at once.
    HeardReply later;
    HttpClient::get(&context, url("/later"), later.callbacks());
    ASSERT_TRUE(waitUntil([&] { return later.endings > 0; }));
    EXPECT_TRUE(later.reply);
    // The login callback still ran only once, so the release delivered each held request a single
    // time.
    EXPECT_EQ(login.endings, 1);
}

// A request given up while it waits is never sent, and its caller hears what it would have heard of a
// request under way.
TEST_F(NetworkAccessTest, ARequestGivenUpWhileHeldIsNeverSent)
{
    // The context is deleted while the request waits; the request must then be dropped with no
    // callback, as checked at the end.
    auto *gone = new QObject;
    HeardReply ofGoneContext;
    HttpClient::get(gone, url("/gone"), ofGoneContext.callbacks());
    delete gone;

    HeardConnection cancelled;
    // Cancelled right after start, while still held.
    UrlConnection::start(&cancelled, url("/cancelled"), &cancelled)->cancel();

    HeardReply late;
    // The 50 ms deadline runs out while starts are still held, so the request fails with a timeout
    // before it is ever sent.
    HttpClient::get(&context, url("/late"), late.callbacks(), HttpClient::defaultTimeout, 50ms);
    ASSERT_TRUE(waitUntil([&] { return late.endings > 0; })) << "the deadline counts from the call";
    ASSERT_TRUE(late.error);
    EXPECT_EQ(late.error->code, HttpError::Code::Timeout);
    EXPECT_EQ(late.error->message, "No whole reply within 50 ms");

    NetworkAccess::releaseStarts();
    HeardReply control;
    HttpClient::get(&context, url("/control"), control.callbacks());
    ASSERT_TRUE(waitUntil([&] { return control.endings > 0; }));
    // Only the control request reached the server, so none of the three given-up requests was sent
    // at the release.
    EXPECT_EQ(server.receivedTargets(), QStringList{"/control"});
    EXPECT_EQ(ofGoneContext.endings, 0);
    EXPECT_TRUE(cancelled.events.isEmpty());
    // The timed-out request gets no second ending when starts are released.
    EXPECT_EQ(late.endings, 1);
}

} // namespace
