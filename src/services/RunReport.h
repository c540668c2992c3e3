#pragma once

#include "model/RunResult.h"
#include "net/RunsApi.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

// One finished run as the server is told of it: the numbers of the run's result, the letter key its
// numbers are written in, and how far the report has come. The key is made once per run and reused by every
// resend, so the server can tell a resend from a new run. A game race is told twice: the report, then the
// race's finish once the report is accepted.
//
// A report belongs to the player who ran it, and is sent only in that player's session. A plain value: it
// sends nothing and reads nothing but the result; the outbox keeps it as JSON, without the session token,
// which is read when each request is sent.
class RunReport
{
public:
    enum class Stage
    {
        Report, // the report is not accepted yet
        Finish, // the report was accepted; a game race's finish is still to be accepted
    };

    // The report of a run's result under `key` (ten different letters a-z). Diamonds and treasures count
    // where the mode has items only; a value the result does not hold goes as missing.
    static RunReport fromResult(const RunResult &result, const QString &key);

    // The digits of a whole number, each digit d written as the key's letter at place d.
    static QString inKeyLetters(qint64 number, const QString &key);
    // Ten different letters a-z.
    static bool isKey(const QString &key);

    // What the report tells the server (RunsApi::EndRun): the mode's report, the numbers in the key's
    // letters.
    RunsApi::RunEnd runEnd() const;
    // Whether a finish follows the report (a game race, GamesApi::FinishGame with the values below).
    bool hasFinish() const;

    // What the outbox keeps; fromJson gives nothing for a record that is not one of these.
    QJsonObject toJson() const;
    static std::optional<RunReport> fromJson(const QJsonObject &record);

    // The mode's server name (gameMode::serverName).
    QString mode;
    // S1: the run's id ("YuePao": the together-run's), as the result holds it; missing is "(null)".
    QJsonValue runId;
    qint64 scores = 0;
    qint64 golds = 0;
    qint64 times = 0;
    // The distance rounded half away from zero to whole metres.
    qint64 metres = 0;
    qint64 diamonds = 0;
    qint64 treasures = 0;
    QString key;
    Stage stage = Stage::Report;
    // The game race's finish values, as the result holds them; missing is "(null)", as is game id 0.
    qint64 gameId = 0;
    QJsonValue startTime;
    QJsonValue endTime;
    QJsonValue lastPoint;
    // When the run was reported first, in milliseconds since the epoch: waiting reports go oldest first.
    qint64 madeAt = 0;
    // The user id of the player who ran it, as the session holds it. Empty when no player is known: a report
    // kept by a version that did not record the player, which then belongs to no session.
    QString player;
};
