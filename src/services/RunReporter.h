#pragma once

#include "model/RunResult.h"
#include "net/RunsApi.h"
#include "services/RunReport.h"
#include "services/RunReportOutbox.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <map>

class HttpRequest;
class ServerReply;
class TokenManage;

namespace platform {
struct HttpError;
} // namespace platform

// Tells the server of every finished run exactly once per key, whoever is still listening. It belongs to the
// app, not to a screen: a report goes on when the result screen is gone.
//
// A report is written to the outbox before it is first sent and removed only once the server accepted it
// (a game race: once its finish was accepted too), so a report survives a failure, the player's "later" and
// the app being killed. Each reply is judged alone, whole and with its status, and a failure goes to the
// request that failed. A refusal calls for the token request with the device code before the report is sent
// again; every resend carries the same key and values with the token stored at that moment. One exchange
// runs per key at a time.
//
// A report belongs to the player whose session made it (the session's user id) and is sent only while that
// player's session is on the device: a report left waiting at a log-out waits for its player's next login,
// and an exchange whose session has ended in the meantime stops without a word, its report kept. A report
// whose player is not known (kept by an older version) is sent under no session: any player's session might
// send another's run as its own, so it stays in the outbox untouched.
//
// The screen that made a report listens to its key's signals: it shows the overlay while the report is busy,
// and on a failure asks the player whether to retry() now or sendLater(). Waiting reports are sent by
// sendWaiting() without a word to the player.
class RunReporter : public QObject
{
    Q_OBJECT

public:
    // Why a report's exchange stopped short, and what retry() then does.
    struct Failure
    {
        // 0: refused (or the reply did not parse, or the token request failed): retry() asks for a new
        // token first, then sends the pending request again. 1: no usable reply to the report: retry()
        // sends the report again. 2: no usable reply to a game race's finish: retry() sends the finish again.
        int tag = 0;
        // How often this report's exchange has failed so far, this failure included.
        int tries = 0;
        // The reply was JSON but not an object.
        bool unusableReply = false;
    };

    RunReporter(const HttpRequest &server, TokenManage &session, QString outboxFolder,
                std::function<QString()> newKey = defaultKey,
                std::chrono::milliseconds timeout = RunsApi::runTimeout, QObject *parent = nullptr);
    ~RunReporter() override;

    // Makes the result's report under a new key, saves it and sends it; gives the key.
    QString report(const RunResult &result);
    // After a failure of the key's exchange: what the failure's tag says. Nothing while a request of the key
    // is under way or when the key has no stopped exchange.
    void retry(const QString &key);
    // After a failure: the exchange stops and the report waits in the outbox for sendWaiting().
    void sendLater(const QString &key);
    // Sends the signed-in player's waiting reports one at a time, oldest first, without busy or failure
    // signals; a refusal gets one token request per round. A key whose request is under way is skipped, and
    // a failure ends the round with its report still waiting. A round of another session gives way.
    void sendWaiting();
    // The signed-in player's reports not accepted yet, oldest first, those under way included.
    QStringList waitingKeys() const;
    // Whether a request of this report is under way (busyChanged told of it, silent ones aside).
    bool isBusy(const QString &key) const;

    // The key every report is made with, unless a test gives its own.
    static QString defaultKey();

signals:
    // A request of the key's exchange is under way (true) or the exchange stopped (false).
    void busyChanged(const QString &key, bool busy);
    void failed(const QString &key, const RunReporter::Failure &failure);
    // The server accepted the key's report and answered the player's best score and level.
    void accepted(const QString &key, qint64 maxScores, qint64 scoreLevel);
    // The key's report is done with: everything the server is to hear of the run was accepted.
    void delivered(const QString &key);

private:
    struct Exchange
    {
        RunReport report;
        // Tells this exchange's replies from those of an earlier exchange of the same key.
        quint64 serial = 0;
        bool busy = false;
        bool silent = false;
        int failures = 0;
        int tag = 0;
    };

    // The user id of the session on the device; empty when none is known.
    QString sessionPlayer() const;
    // The report is the signed-in player's own.
    bool belongsToSession(const RunReport &report) const;
    // The reports of the outbox that belong to the session, oldest first.
    QList<RunReport> sessionReports() const;
    // Whether a reply or failure of the exchange `serial` of the key still counts.
    bool isCurrent(const QString &key, quint64 serial) const;

    void start(const RunReport &report, bool silent);
    // Sends the exchange's pending request, or stops the exchange quietly when its player's session has
    // ended since: the report then waits in the outbox for its player.
    void send(const QString &key);
    void sendToken(const QString &key);
    void abandon(const QString &key);
    // The reply to the report or to the finish, whichever `stage` sent.
    void received(const QString &key, RunReport::Stage stage, const QJsonValue &body);
    void receivedFailure(const QString &key, RunReport::Stage stage, const platform::HttpError &error);
    void reportAccepted(const QString &key, const ServerReply &reply);
    void tokenReceived(const QString &key, const ServerReply &reply);
    void fail(const QString &key, int tag, bool unusableReply = false);
    // The server heard everything of the run.
    void deliver(const QString &key);
    void startBusy(Exchange &exchange);
    void sendNextWaiting();
    void endRoundTurn(const QString &key, bool goOn);

    const HttpRequest &m_server;
    TokenManage &m_session;
    RunReportOutbox m_outbox;
    std::function<QString()> m_newKey;
    std::chrono::milliseconds m_timeout;
    std::map<QString, Exchange> m_exchanges;
    qint64 m_lastMadeAt = 0;
    quint64 m_lastSerial = 0;
    // The silent round of sendWaiting(): whose session it is, the reports still to send, the one under way
    // first, and whether the round made its token request.
    QString m_roundPlayer;
    QList<RunReport> m_round;
    bool m_roundTokenTried = false;
};

Q_DECLARE_METATYPE(RunReporter::Failure)
