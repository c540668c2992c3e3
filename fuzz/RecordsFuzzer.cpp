// A server reply's JSON filled into every record the app keeps, at every object and array in it, the way
// the screens fill them from a reply's "Data". A record takes any JSON: it keeps a field's scalar exactly as
// sent, drops anything else, and reads every field without failing.
#include "FuzzSupport.h"
#include "model/FriendInfo.h"
#include "model/User.h"
#include "model/UserStatic.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Every key the record keeps holds the scalar sent under it.
void requireKeptAsSent(const ServerRecord &record, const QJsonValue &json)
{
    const QJsonObject object = json.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QJsonValue kept = record.value(it.key());
        const bool scalar = it->isString() || it->isDouble() || it->isBool();
        FuzzSupport::require(kept.isUndefined() || (scalar && kept == *it), "a field is the scalar sent");
    }
}

void fillRecords(const QJsonValue &json)
{
    const User user(json);
    requireKeptAsSent(user, json);
    user.UserID();
    user.Mobile();
    user.NickName();
    user.HeadImgUrl();

    // The wallet takes three fields from the top and the rest from the object under "Data".
    const UserStatic wallet(json);
    const QStringList topFields{"HeadImgUrl", "NickName", "Sex"};
    QJsonObject top;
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
    FuzzSupport::require(friends.size() == (json.isArray() ? json.toArray().size() : 0),
                         "one friend per element");
    for (const FriendInfoRef &friendInfo : friends) {
        friendInfo->UserID();
        friendInfo->Lifes();
        friendInfo->NickName();
    }
}

void fillEverywhere(const QJsonValue &json)
{
    fillRecords(json);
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
    fillEverywhere(document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()));
    return 0;
}
