#include "services/RunReport.h"

#include "net/ServerValue.h"

#include <QSet>
#include <cmath>

namespace {

const QString running = QStringLiteral("Running");
const QString school = QStringLiteral("IsSchool");
const QString together = QStringLiteral("YuePao");

const QString reportStage = QStringLiteral("report");
const QString finishStage = QStringLiteral("finish");

bool countsDiamonds(const QString &mode)
{
    return mode == running || mode == together;
}

// A JSON record cannot hold an undefined value: a missing one is left out.
void insertValue(QJsonObject &record, const QString &name, const QJsonValue &value)
{
    if (!value.isUndefined())
        record.insert(name, value);
}

} // namespace

RunReport RunReport::fromResult(const QJsonObject &gameData, const QString &key)
{
    RunReport report;
    report.mode = ServerValue::toText(gameData.value(QStringLiteral("GameMode")));
    if (report.mode.isEmpty())
        report.mode = running;
    report.runId = gameData.value(report.mode == together ? QStringLiteral("YPID") : QStringLiteral("RunId"));
    report.scores = ServerValue::toInteger(gameData.value(QStringLiteral("scores")));
    report.golds = ServerValue::toInteger(gameData.value(QStringLiteral("golds")));
    report.times = ServerValue::toInteger(gameData.value(QStringLiteral("times")));
    report.metres = std::llround(ServerValue::toDouble(gameData.value(QStringLiteral("distances"))));
    if (countsDiamonds(report.mode)) {
        report.diamonds = ServerValue::toInteger(gameData.value(QStringLiteral("diamonds")));
        report.treasures = ServerValue::toInteger(gameData.value(QStringLiteral("diamondTreasures")));
    }
    report.key = key;
    report.gameId = gameData.value(QStringLiteral("IIDD"));
    report.startTime = gameData.value(QStringLiteral("StartTime"));
    report.endTime = gameData.value(QStringLiteral("EndTime"));
    report.lastPoint = gameData.value(QStringLiteral("LastPoint"));
    return report;
}

QString RunReport::inKeyLetters(qint64 number, const QString &key)
{
    QString letters = QString::number(number);
    for (QChar &digit : letters) {
        if (digit.isDigit())
            digit = key.at(digit.digitValue());
    }
    return letters;
}

bool RunReport::isKey(const QString &key)
{
    if (key.size() != 10)
        return false;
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
    return mode != running && mode != school && mode != together;
}

QJsonObject RunReport::toJson() const
{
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
    insertValue(record, QStringLiteral("runId"), runId);
    insertValue(record, QStringLiteral("gameId"), gameId);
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
    report.runId = record.value(QStringLiteral("runId"));
    report.gameId = record.value(QStringLiteral("gameId"));
    report.startTime = record.value(QStringLiteral("startTime"));
    report.endTime = record.value(QStringLiteral("endTime"));
    report.lastPoint = record.value(QStringLiteral("lastPoint"));
    return report;
}
