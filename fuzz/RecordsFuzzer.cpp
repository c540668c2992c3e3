// A server reply's JSON filled into every record the app keeps, at every object and array in it, the way
// the screens fill them from a reply's "Data": the player, the wallet and friends, games and their rankings,
// together runs, gathering orders, runners, reward messages and characters. A record takes any JSON: it keeps
// a field's scalar exactly as sent, drops anything else, and reads every field without failing; a list holds
// one record per element it takes.
#include "FuzzSupport.h"
#include "friends/Runner.h"
#include "games/GameRankingInfo.h"
#include "games/RuningTogetherInfo.h"
#include "model/CurrentPersoninfo.h"
#include "model/FriendInfo.h"
#include "model/GameInfo.h"
#include "model/JijieOrder.h"
#include "model/User.h"
#include "model/UserPersonInfo.h"
#include "model/UserStatic.h"
#include "net/ServerValue.h"
#include "store/Reward.h"
#include "store/RoleDisplay.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <optional>

namespace {

// Every key the record keeps holds the scalar sent under it.
void requireKeptAsSent(const ServerRecord &record, const QJsonValue &json)
{
    // `toObject` gives an empty object for arrays and scalars, so for those this check passes
    // without looking.
    const QJsonObject object = json.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QJsonValue kept = record.value(it.key());
        const bool scalar = it->isString() || it->isDouble() || it->isBool();
        // An undefined value means the record dropped the key. Otherwise the kept value must be a
        // string, number or bool equal to the one sent, so a kept null, array or object breaks the
        // expectation.
        FuzzSupport::require(kept.isUndefined() || (scalar && kept == *it), "a field is the scalar sent");
    }
}

// How many elements of an array are objects: the lists that skip anything else hold that many records.
qsizetype objectsIn(const QJsonValue &json)
{
    // A non-array reads as an empty array, so it counts 0.
    const QJsonArray array = json.toArray();
    return std::count_if(array.begin(), array.end(),
                         [](const QJsonValue &element) { return element.isObject(); });
}

void fillPlayerRecords(const QJsonValue &json)
{
    const User user(json);
    requireKeptAsSent(user, json);
    // The results are discarded; the check is that reading each field, whatever was kept, does not
    // crash.
    user.UserID();
    user.Mobile();
    user.NickName();
    user.HeadImgUrl();

    // The wallet takes three fields from the top and the rest from the object under "Data".
    const UserStatic wallet(json);
    const QStringList topFields{"HeadImgUrl", "NickName", "Sex"};
    QJsonObject top;
    // The three top fields are removed from the nested object, so each is checked only against its
    // top value. For example, with {"NickName":"a","Data":{"NickName":"b","Diamonds":3}}, the
    // wallet's NickName must be "a" or absent, and Diamonds must be 3 or absent.
    QJsonObject nested = json["Data"].toObject();
    for (const QString &field : topFields) {
        top.insert(field, json[field]);
        nested.remove(field);
    }
    requireKeptAsSent(wallet, top);
    requireKeptAsSent(wallet, nested);
    wallet.UserId();
    wallet.Diamonds();
    wallet.LastModifyPowerTime();

    const QList<FriendInfoRef> friends = FriendInfo::listFromJson(json);
    // Unlike the lists checked with `objectsIn`, friends count every element, scalars included,
    // and a non-array gives none.
    FuzzSupport::require(friends.size() == (json.isArray() ? json.toArray().size() : 0),
                         "one friend per element");
    for (const FriendInfoRef &friendInfo : friends) {
        friendInfo->UserID();
        friendInfo->Lifes();
        friendInfo->NickName();
    }
}

void fillGameRecords(const QJsonValue &json)
{
    const GameInfo game(json);
    requireKeptAsSent(game, json);
    game.GameId();
    game.GameName();
    game.Station();
    // Only a CheckCode that is exactly the empty string means no password. A missing key, a number
    // or any other text all count as having a password.
    FuzzSupport::require(game.hasPassword() != (json["CheckCode"] == QJsonValue(QLatin1String(""))),
                         "only an empty text opens a game without its password");
    FuzzSupport::require(!game.isEmpty() || (game.GameId() == 0 && game.GameName().isEmpty()),
                         "an empty game reads as none");
    // For a non-object input, `started` is just {"Station":2}, so `withStation` must also work on
    // a game built from nothing.
    QJsonObject started = json.toObject();
    started.insert(QStringLiteral("Station"), 2);
    FuzzSupport::require(game.withStation(2) == GameInfo(started), "a game at a new stage keeps the rest");
    FuzzSupport::require(GameInfo::listFromJson(json).size() == objectsIn(json), "one game per object");
    FuzzSupport::require(GameInfo::fromData(json).has_value() == json.isObject(), "a game is an object");
    const std::optional<QList<GameInfo>> listed = GameInfo::listFromData(json);
    // A list is expected exactly when the input is an array or counts as none, and an array yields
    // one game per object in it.
    FuzzSupport::require(listed.has_value() == (json.isArray() || ServerValue::isNone(json)) &&
                             (!listed || listed->size() == objectsIn(json)),
                         "a list of games is an array, or none at all");

    const GameRankingInfo row(json);
    requireKeptAsSent(row, json);
    row.FinalRanking();
    row.NickName();
    row.Times();
    // Ranking rows, like friends, take one row per element of any kind.
    FuzzSupport::require(GameRankingInfo::listFromJson(json).size() == json.toArray().size(),
                         "one ranking row per element");

    const RuningTogetherInfo run(json);
    requireKeptAsSent(run, json);
    run.YPID();
    run.FieldId();
    // Either the points are all dropped, or the count matches the sent "Points" array element for
    // element.
    FuzzSupport::require(run.Points().isEmpty() ||
                             run.Points().size() ==
                                 ServerValue::at(json, QStringLiteral("Points")).toArray().size(),
                         "a together run keeps all its points or none");
}

void fillFriendRecords(const QJsonValue &json)
{
    const JijieOrder order(json);
    requireKeptAsSent(order, json);
    order.ADRLat();
    order.JJDateTime();
    FuzzSupport::require(JijieOrder::listFromJson(json).size() == objectsIn(json), "one order per object");

    const Runner runner(json);
    requireKeptAsSent(runner, json);
    runner.UserID();
    runner.OldYears();
    runner.NickName();
    FuzzSupport::require(Runner::listFromJson(json).size() == objectsIn(json), "one runner per object");
}

void fillStoreRecords(const QJsonValue &json)
{
    const Reward reward(json);
    requireKeptAsSent(reward, json);
    reward.RewardValues();
    reward.ReWardType();
    // The id is compared with IIDD only when the reward has one.
    if (const std::optional<qint64> id = reward.id())
        FuzzSupport::require(reward.IIDD() == *id, "a reward's id is its number");
    FuzzSupport::require(Reward::listFromJson(json).size() == objectsIn(json), "one reward per object");

    const CurrentPersoninfo person(json);
    requireKeptAsSent(person, json);
    const qint64 level = RoleDisplay::levelOf(person);
    FuzzSupport::require(level >= -1, "a level is unknown, not owned or owned");
    const RoleDisplay before;
    const RoleDisplay shown = before.shown(person);
    // When the level is -1, showing the person must return a display equal to the default one.
    FuzzSupport::require(level != -1 || shown == before, "a character without information changes nothing");
    FuzzSupport::require(shown.digitImages.size() >= RoleDisplay::digitViewCount,
                         "every digit has a picture");

    const UserPersonInfo paid(json);
    requireKeptAsSent(paid, json);
    paid.LenValue();
}

// Each value is filled into every record first, and then the function recurses into its elements
// or members, so scalars deep in the tree reach every record too.
void fillEverywhere(const QJsonValue &json)
{
    fillPlayerRecords(json);
    fillGameRecords(json);
    fillFriendRecords(json);
    fillStoreRecords(json);
    if (json.isArray()) {
        for (const QJsonValue &element : json.toArray())
            fillEverywhere(element);
    } else if (json.isObject()) {
        for (const QJsonValue &member : json.toObject())
            fillEverywhere(member);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    // Invalid JSON gives a null document whose `object()` is empty, so even unparseable input runs
    // once as an empty object.
    fillEverywhere(document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()));
    return 0;
}
