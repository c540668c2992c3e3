/*
 * Reads game records from replies and derives new records from old ones. withStation and withSaved
 * copy the fields into an object, overwrite some keys and build a fresh GameInfo, so the record
 * they are called on stays as it was. holdsSaved checks a saved form against what the server sent
 * back, using the same key list that formValues gives withSaved.
 */
#include "model/GameInfo.h"

#include "net/ServerValue.h"

#include <QJsonArray>
#include <algorithm>
#include <utility>

namespace {

// The values the game form sets, by the server's names.
QList<std::pair<QString, QJsonValue>> formValues(const GameFields &fields)
{
    // IsLimited goes as a number and every other value as text; withSaved writes these eight keys
    // and holdsSaved compares the same eight.
    return {{QStringLiteral("GameName"), fields.gameName},   {QStringLiteral("GameType"), fields.gameType},
            {QStringLiteral("GameDate"), fields.gameDate},   {QStringLiteral("Intro"), fields.intro},
            {QStringLiteral("IsLimited"), fields.isLimited}, {QStringLiteral("Creater"), fields.creater},
            {QStringLiteral("CheckCode"), fields.checkCode}, {QStringLiteral("Address"), fields.address}};
}

} // namespace

GameInfo::GameInfo(const QJsonValue &json)
{
    fill(json, {u"Address", u"BCount", u"CheckCode", u"City", u"Country", u"CreateUser", u"Creater",
                u"FieldId", u"GameDate", u"GameId", u"GameName", u"GameType", u"Intro", u"IsLimited",
                u"Lengths", u"PCount", u"PointCount", u"Province", u"Station"});
}

QList<GameInfo> GameInfo::listFromJson(const QJsonValue &array)
{
    QList<GameInfo> games;
    for (const QJsonValue &element : array.toArray()) {
        // Elements that are not objects are dropped, so the list may be shorter than the array.
        if (element.isObject())
            games.append(GameInfo(element));
    }
    return games;
}

std::optional<GameInfo> GameInfo::fromData(const QJsonValue &data)
{
    if (!data.isObject())
        return std::nullopt;
    return GameInfo(data);
}

std::optional<QList<GameInfo>> GameInfo::listFromData(const QJsonValue &data)
{
    // A missing or null "Data" still reaches listFromJson, whose toArray gives an empty array
    // there, and so an empty list.
    if (!data.isArray() && !ServerValue::isNone(data))
        return std::nullopt;
    return listFromJson(data);
}

GameInfo GameInfo::withStation(qint64 station) const
{
    QJsonObject merged = fields();
    merged.insert(QStringLiteral("Station"), station);
    return GameInfo(merged);
}

GameInfo GameInfo::withSaved(const GameFields &saved) const
{
    QJsonObject merged = fields();
    for (const auto &[key, value] : formValues(saved))
        merged.insert(key, value);
    return GameInfo(merged);
}

bool GameInfo::holdsSaved(const GameFields &saved) const
{
    const QList<std::pair<QString, QJsonValue>> values = formValues(saved);
    return std::all_of(values.cbegin(), values.cend(), [this](const auto &each) {
        // Both sides are trimmed before they are compared, so a saved name "Run " matches a stored
        // "Run".
        return text(each.first).trimmed() == ServerValue::toText(each.second).trimmed();
    });
}

bool GameInfo::isEmpty() const
{
    return fields().isEmpty();
}

bool GameInfo::hasPassword() const
{
    const QJsonValue checkCode = value("CheckCode");
    // A missing, null or numeric CheckCode counts as a password; only a string that is empty does
    // not.
    return !(checkCode.isString() && checkCode.toString().isEmpty());
}
