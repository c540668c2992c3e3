/*
 * Sends finished runs' reports, with one exchange per key in m_exchanges holding its report, a
 * serial and busy, silent and failure state. send picks the report or finish request by stage;
 * replies go through received or receivedFailure to reportAccepted, deliver or fail, while
 * sendToken and tokenReceived fetch a token before the next send. Every callback checks the
 * exchange's serial, so replies of a replaced or ended exchange are dropped. sendWaiting runs a
 * round m_round of silent exchanges, started one at a time by sendNextWaiting and moved on or
 * ended by endRoundTurn.
 */
#include "services/RunReporter.h"

#include "net/HttpRequest.h"
#include "net/ServerValue.h"
#include "net/UrlValue.h"
#include "session/TokenManage.h"
#include "util/GameUtil.h"

#include <QDateTime>
#include <algorithm>

using platform::HttpError;

namespace {

// The tag of a request that had no usable reply: the report's or the finish's own resend.
int noReplyTag(RunReport::Stage stage)
{
    // Tag 1 makes retry send the report again and tag 2 the finish; tag 0 is left for refusals.
    return stage == RunReport::Stage::Finish ? 2 : 1;
}

} // namespace

RunReporter::RunReporter(const HttpRequest &server, TokenManage &session, QString outboxFolder,
                         std::function<QString()> newKey, std::chrono::milliseconds timeout, QObject *parent)
    : QObject(parent), m_server(server), m_session(session), m_outbox(std::move(outboxFolder)),
      m_newKey(std::move(newKey)), m_timeout(timeout)
{
    qRegisterMetaType<RunReporter::Failure>();
}

RunReporter::~RunReporter() = default;

QString RunReporter::defaultKey()
{
    return GameUtil::EncryptKey();
}

QString RunReporter::report(const RunResult &result)
{
    RunReport report = RunReport::fromResult(result, m_newKey());
    // Two reports in the same millisecond still keep their order.
    report.madeAt = std::max(QDateTime::currentMSecsSinceEpoch(), m_lastMadeAt + 1);
    m_lastMadeAt = report.madeAt;
    report.player = sessionPlayer();
    m_outbox.save(report);
    start(report, false);
    return report.key;
}

void RunReporter::retry(const QString &key)
{
    const auto found = m_exchanges.find(key);
    if (found == m_exchanges.end() || found->second.busy)
        return;
    startBusy(found->second);
    // Tag 0 asks for a token first; tokenReceived then sends the request of the report's current
    // stage.
    if (found->second.tag == 0)
        sendToken(key);
    else
        send(key);
}

void RunReporter::sendLater(const QString &key)
{
    const auto found = m_exchanges.find(key);
    // A busy exchange is kept, so its reply still counts; the report stays in the outbox either
    // way.
    if (found != m_exchanges.end() && !found->second.busy)
        m_exchanges.erase(found);
}

void RunReporter::sendWaiting()
{
    const QString player = sessionPlayer();
    // A round of an ended session stops at its next step; the reply under way is its own affair.
    if (!m_round.isEmpty() && m_roundPlayer == player)
        return;
    m_roundPlayer = player;
    m_roundTokenTried = false;
    // The round is read from the outbox once: reports saved after it began wait for the next
    // round.
    m_round = sessionReports();
    sendNextWaiting();
}

QStringList RunReporter::waitingKeys() const
{
    QStringList keys;
    for (const RunReport &report : sessionReports())
        keys.append(report.key);
    return keys;
}

bool RunReporter::isBusy(const QString &key) const
{
    const auto found = m_exchanges.find(key);
    return found != m_exchanges.end() && found->second.busy && !found->second.silent;
}

QString RunReporter::sessionPlayer() const
{
    return ServerValue::toText(m_session.getUserId());
}

bool RunReporter::belongsToSession(const RunReport &report) const
{
    return !report.player.isEmpty() && report.player == sessionPlayer();
}

QList<RunReport> RunReporter::sessionReports() const
{
    QList<RunReport> reports = m_outbox.all();
    // A report with an empty player never matches, even when the session has no user id.
    reports.removeIf([this](const RunReport &report) { return !belongsToSession(report); });
    return reports;
}

bool RunReporter::isCurrent(const QString &key, quint64 serial) const
{
    const auto found = m_exchanges.find(key);
    return found != m_exchanges.end() && found->second.serial == serial;
}

void RunReporter::start(const RunReport &report, bool silent)
{
    // operator[] reuses the key's stopped exchange, keeping its failure count and tag, while the
    // new serial makes replies to its earlier requests fail isCurrent.
    Exchange &exchange = m_exchanges[report.key];
    exchange.report = report;
    exchange.serial = ++m_lastSerial;
    exchange.silent = silent;
    startBusy(exchange);
    send(report.key);
}

void RunReporter::send(const QString &key)
{
    const Exchange &exchange = m_exchanges.at(key);
    if (!belongsToSession(exchange.report)) {
        abandon(key);
        return;
    }
    const RunReport &report = exchange.report;
    const RunReport::Stage stage = report.stage;
    const quint64 serial = exchange.serial;
    // The callbacks capture the key and serial, not the exchange, which may be erased or replaced
    // before a reply arrives.
    RunsApi::Received received = [this, key, serial, stage](const QJsonValue &body) {
        if (isCurrent(key, serial))
            this->received(key, stage, body);
    };
    RunsApi::Fail failed = [this, key, serial, stage](const HttpError &error) {
        if (isCurrent(key, serial))
            receivedFailure(key, stage, error);
    };
    if (stage == RunReport::Stage::Report) {
        m_server.runs().EndRun(this, report.runEnd(), std::move(received), std::move(failed), m_timeout);
        return;
    }
    m_server.games().FinishGame(this, UrlValue::id(report.gameId), report.startTime, report.endTime,
                                report.metres, report.scores, report.times, report.lastPoint,
                                std::move(received), std::move(failed), m_timeout);
}

void RunReporter::sendToken(const QString &key)
{
    const Exchange &exchange = m_exchanges.at(key);
    if (!belongsToSession(exchange.report)) {
        abandon(key);
        return;
    }
    const quint64 serial = exchange.serial;
    m_server.users().getTokenRequestWithImeiCode(
        this, m_session.getIMEICode(),
        [this, key, serial](const ServerReply &reply) {
            if (isCurrent(key, serial))
                tokenReceived(key, reply);
        },
        [this, key, serial](const HttpError &) {
            // A failed token request counts as a refusal (tag 0).
            if (isCurrent(key, serial))
                fail(key, 0);
        });
}

void RunReporter::abandon(const QString &key)
{
    const bool silent = m_exchanges.at(key).silent;
    m_exchanges.erase(key);
    // The report stays in the outbox; a round whose turn this was ends here.
    if (!silent)
        emit busyChanged(key, false);
    endRoundTurn(key, false);
}

void RunReporter::received(const QString &key, RunReport::Stage stage, const QJsonValue &body)
{
    // An undefined body is no reply at all, so retry sends the same request again.
    if (body.isUndefined()) {
        fail(key, noReplyTag(stage));
        return;
    }
    if (!body.isObject()) {
        fail(key, noReplyTag(stage), true);
        return;
    }
    const std::optional<ServerReply> reply = ServerReply::fromBody(body);
    // A reply the server marks as failed is a refusal, answered on retry by a token request.
    if (!reply->succeeded())
        fail(key, 0);
    else if (stage == RunReport::Stage::Report)
        reportAccepted(key, *reply);
    else
        deliver(key);
}

void RunReporter::receivedFailure(const QString &key, RunReport::Stage stage, const HttpError &error)
{
    // A 2xx body that is not JSON at all counts as a refusal; no reply at all asks for the same request
    // again.
    const bool unparsed =
        error.code == HttpError::Code::ContentType || error.code == HttpError::Code::InvalidJson;
    fail(key, unparsed ? 0 : noReplyTag(stage));
}

void RunReporter::reportAccepted(const QString &key, const ServerReply &reply)
{
    Exchange &exchange = m_exchanges.at(key);
    const qint64 maxScores =
        ServerValue::toInteger(ServerValue::at(reply.data(), QStringLiteral("MaxScores")));
    const qint64 scoreLevel =
        ServerValue::toInteger(ServerValue::at(reply.data(), QStringLiteral("ScoreLevel")));
    // A plain run is done once its report is accepted; only a game race moves on to its finish.
    if (!exchange.report.hasFinish()) {
        emit accepted(key, maxScores, scoreLevel);
        deliver(key);
        return;
    }
    // The file now says the report was accepted, so it is never reported twice.
    exchange.report.stage = RunReport::Stage::Finish;
    // The Finish stage is saved before accepted is emitted, so a restart after this point sends
    // only the finish.
    m_outbox.save(exchange.report);
    emit accepted(key, maxScores, scoreLevel);
    // A slot of accepted may have ended the exchange; the finish is sent only if it still exists.
    if (m_exchanges.contains(key))
        send(key);
}

void RunReporter::tokenReceived(const QString &key, const ServerReply &reply)
{
    // The session ended while the token was asked for: it is the old session's, and is not kept.
    if (!belongsToSession(m_exchanges.at(key).report)) {
        abandon(key);
        return;
    }
    const std::optional<QString> token =
        reply.succeeded() ? ServerValue::toExactText(ServerValue::at(reply.data(), QStringLiteral("Token")))
                          : std::nullopt;
    // A failed reply, no token text or an empty token all count as a refusal.
    if (!token || token->isEmpty()) {
        fail(key, 0);
        return;
    }
    m_session.saveToken(*token, QStringLiteral("Token"));
    send(key);
}

void RunReporter::fail(const QString &key, int tag, bool unusableReply)
{
    const auto found = m_exchanges.find(key);
    if (found == m_exchanges.end())
        return;
    Exchange &exchange = found->second;
    if (exchange.silent) {
        // One token request serves the whole round; after it, any failure drops the silent
        // exchange and ends the round, its report left in the outbox.
        if (tag == 0 && !m_roundTokenTried && belongsToSession(exchange.report)) {
            m_roundTokenTried = true;
            sendToken(key);
            return;
        }
        m_exchanges.erase(found);
        endRoundTurn(key, false);
        return;
    }
    exchange.busy = false;
    exchange.tag = tag;
    ++exchange.failures;
    const Failure failure{tag, exchange.failures, unusableReply};
    emit busyChanged(key, false);
    emit failed(key, failure);
}

void RunReporter::deliver(const QString &key)
{
    // The file goes first, so the report is not sent again once delivered is emitted.
    m_outbox.remove(key);
    const bool silent = m_exchanges.at(key).silent;
    m_exchanges.erase(key);
    if (!silent)
        emit busyChanged(key, false);
    emit delivered(key);
    // A loud exchange leaves the round alone.
    if (silent)
        endRoundTurn(key, true);
}

void RunReporter::startBusy(Exchange &exchange)
{
    const bool wasBusy = exchange.busy;
    exchange.busy = true;
    // busyChanged goes out on the change only, never for a silent exchange.
    if (!wasBusy && !exchange.silent)
        emit busyChanged(exchange.report.key, true);
}

void RunReporter::sendNextWaiting()
{
    while (!m_round.isEmpty()) {
        const RunReport &next = m_round.first();
        const auto found = m_exchanges.find(next.key);
        if (found != m_exchanges.end() && !found->second.busy) {
            // A report whose screen stopped at a failure goes on silently now.
            found->second.silent = true;
            // It restarts with send, not with a token request, whatever its tag says.
            startBusy(found->second);
            send(next.key);
            return;
        }
        // Delivered or under way since the round began.
        if (found != m_exchanges.end() || !m_outbox.contains(next.key)) {
            m_round.removeFirst();
            continue;
        }
        // A report with no exchange starts a silent one from the round's copy of it.
        start(next, true);
        return;
    }
}

void RunReporter::endRoundTurn(const QString &key, bool goOn)
{
    // Only the round's current report moves the round on or ends it; any other key leaves it
    // alone.
    if (m_round.isEmpty() || m_round.first().key != key)
        return;
    if (!goOn) {
        // After a failure the rest of the round waits for the next sendWaiting.
        m_round.clear();
        return;
    }
    m_round.removeFirst();
    sendNextWaiting();
}
