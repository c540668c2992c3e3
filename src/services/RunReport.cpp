/*
 * Turns a run's result into a report, writes its numbers in the key's letters for the server, and
 * stores and restores the report as an outbox record. fromResult fills a report once, runEnd gives
 * the report request and hasFinish says whether a finish request follows. toJson and fromJson
 * carry the same fields through the outbox; a missing run id, player or finish value is left out
 * of the record, as is a game id of 0.
 */
#include "services/RunReport.h"

#include "net/ServerValue.h"

#include <QSet>
#include <cmath>

namespace {

// A mode read back from the outbox is only a string, so runEnd and hasFinish compare server names
// rather than GameMode values.
const QString running = gameMode::serverName(GameMode::Free);
const QString school = gameMode::serverName(GameMode::School);
const QString together = gameMode::serverName(GameMode::Together);

// The only two stage names an outbox record may hold; fromJson rejects any other.
const QString reportStage = QStringLiteral("report");
const QString finishStage = QStringLiteral("finish");

// A mode read back from the outbox may be a name of no mode; it has no items.
bool countsDiamonds(const QString &mode)
{
    const std::optional<GameMode> known = gameMode::fromServerName(mode);
    return known && gameMode::hasItems(*known);
}

// A missing text goes as an undefined value, which the request writes as "(null)".
QJsonValue textOrMissing(const std::optional<QString> &text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Undefined);
}

// A JSON record cannot hold an undefined value: a missing one is left out.
void insertValue(QJsonObject &record, const QString &name, const QJsonValue &value)
{
    if (!value.isUndefined())
        record.insert(name, value);
}

} // namespace

RunReport RunReport::fromResult(const RunResult &result, const QString &key)
{
    RunReport report;
    report.mode = gameMode::serverName(result.mode);
    // A together run reports its together-run id in place of the run id.
    report.runId = textOrMissing(result.mode == GameMode::Together ? result.togetherRunId : result.runId);
    report.scores = result.scores;
    report.golds = result.golds;
    report.times = result.seconds;
    // llround rounds halves away from zero: 12.5 metres reports 13, 12.4 reports 12.
    report.metres = std::llround(result.metres);
    // Outside modes with items both stay 0, and runEnd sends them with withDiamonds false.
    if (countsDiamonds(report.mode)) {
        report.diamonds = result.diamonds;
        report.treasures = result.diamondTreasures;
    }
    report.key = key;
    report.startTime = textOrMissing(result.startTime);
    report.endTime = textOrMissing(result.endTime);
    report.lastPoint = result.lastPoint;
    report.gameId = result.gameId;
    return report;
}

QString RunReport::inKeyLetters(qint64 number, const QString &key)
{
    QString letters = QString::number(number);
    // Only digits are replaced, so a minus sign stays: with the key abcdefghij, 305 becomes daf
    // and -12 becomes -bc.
    for (QChar &digit : letters) {
        // A digit value reaches 9, so the key needs ten characters, as isKey checks.
        if (digit.isDigit())
            digit = key.at(digit.digitValue());
    }
    return letters;
}

bool RunReport::isKey(const QString &key)
{
    if (key.size() != 10)
        return false;
    // A repeated letter fails the key, so no two digits share a letter.
    QSet<QChar> seen;
    for (const QChar letter : key) {
        if (letter < u'a' || letter > u'z' || seen.contains(letter))
            return false;
        seen.insert(letter);
    }
    return true;
}

RunsApi::RunEnd RunReport::runEnd() const
{
    using Kind = RunsApi::RunEnd::Kind;
    // Any name other than the school or together one, an unknown name included, reports as a plain
    // run.
    return {
        .kind = mode == school     ? Kind::School
                : mode == together ? Kind::Together
                                   : Kind::Run,
        .runId = runId,
        .scores = inKeyLetters(scores, key),
        .golds = inKeyLetters(golds, key),
        .times = inKeyLetters(times, key),
        .metres = inKeyLetters(metres, key),
        .key = key,
        .withDiamonds = countsDiamonds(mode),
        .diamonds = inKeyLetters(diamonds, key),
        .treasures = inKeyLetters(treasures, key),
    };
}

bool RunReport::hasFinish() const
{
    // Any other name, an unknown one read from the outbox included, is taken for a game race.
    return mode != running && mode != school && mode != together;
}

QJsonObject RunReport::toJson() const
{
    // The numbers, key, stage and creation time are always written; the fields that may be missing
    // follow.
    QJsonObject record{
        {QStringLiteral("mode"), mode},
        {QStringLiteral("scores"), scores},
        {QStringLiteral("golds"), golds},
        {QStringLiteral("times"), times},
        {QStringLiteral("metres"), metres},
        {QStringLiteral("diamonds"), diamonds},
        {QStringLiteral("treasures"), treasures},
        {QStringLiteral("key"), key},
        {QStringLiteral("stage"), stage == Stage::Report ? reportStage : finishStage},
        {QStringLiteral("madeAt"), madeAt},
    };
    if (!player.isEmpty())
        record.insert(QStringLiteral("player"), player);
    insertValue(record, QStringLiteral("runId"), runId);
    if (gameId != 0)
        record.insert(QStringLiteral("gameId"), gameId);
    insertValue(record, QStringLiteral("startTime"), startTime);
    insertValue(record, QStringLiteral("endTime"), endTime);
    insertValue(record, QStringLiteral("lastPoint"), lastPoint);
    return record;
}

std::optional<RunReport> RunReport::fromJson(const QJsonObject &record)
{
    const QString stage = record.value(QStringLiteral("stage")).toString();
    const QJsonValue mode = record.value(QStringLiteral("mode"));
    RunReport report;
    report.key = record.value(QStringLiteral("key")).toString();
    // A record without a valid key, a non-empty mode string and a known stage name is not a
    // report.
    if (!isKey(report.key) || !mode.isString() || mode.toString().isEmpty() ||
        (stage != reportStage && stage != finishStage))
        return std::nullopt;
    report.mode = mode.toString();
    report.stage = stage == reportStage ? Stage::Report : Stage::Finish;
    report.scores = ServerValue::toInteger(record.value(QStringLiteral("scores")));
    report.golds = ServerValue::toInteger(record.value(QStringLiteral("golds")));
    report.times = ServerValue::toInteger(record.value(QStringLiteral("times")));
    report.metres = ServerValue::toInteger(record.value(QStringLiteral("metres")));
    report.diamonds = ServerValue::toInteger(record.value(QStringLiteral("diamonds")));
    report.treasures = ServerValue::toInteger(record.value(QStringLiteral("treasures")));
    report.madeAt = ServerValue::toInteger(record.value(QStringLiteral("madeAt")));
    report.player = record.value(QStringLiteral("player")).toString();
    // A field left out by toJson reads back as undefined, so a missing run id or finish value
    // stays missing on the next save.
    report.runId = record.value(QStringLiteral("runId"));
    report.gameId = ServerValue::toInteger(record.value(QStringLiteral("gameId")));
    report.startTime = record.value(QStringLiteral("startTime"));
    report.endTime = record.value(QStringLiteral("endTime"));
    report.lastPoint = record.value(QStringLiteral("lastPoint"));
    return report;
}
