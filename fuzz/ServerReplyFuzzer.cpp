// A whole reply body, read as the HTTP client reads it and taken as the screens take their replies: the
// server's envelope, a login's credentials, the balances after a purchase or a claimed reward, the school-run
// rules of the login information and the first field of a fields reply. The envelope is a reply exactly when
// the body is an object or empty; credentials are kept only whole and exact; a balance written into a wallet
// is the scalar sent or stays as it was.
#include "FuzzSupport.h"
#include "model/LoginCredentials.h"
#include "model/SportsFields.h"
#include "model/UserStatic.h"
#include "model/WalletBalances.h"
#include "net/ServerReply.h"
#include "net/ServerValue.h"
#include "services/SchoolRun.h"
#include "services/SchoolRunValues.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <optional>

namespace {

bool isScalar(const QJsonValue &value)
{
    return value.isString() || value.isDouble() || value.isBool();
}

// The body as the HTTP client hands it on: undefined when empty, none when it is not JSON.
std::optional<QJsonValue> bodyOf(const QByteArray &bytes)
{
    if (bytes.trimmed().isEmpty())
        return QJsonValue(QJsonValue::Undefined);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

void readEnvelope(const ServerReply &reply, const QJsonValue &body)
{
    FuzzSupport::require(reply.isEmpty() == body.isUndefined(), "only an empty body is an empty reply");
    FuzzSupport::require(reply.data() == ServerValue::at(body, QStringLiteral("Data")) &&
                             reply.success() == ServerValue::at(body, QStringLiteral("Success")) &&
                             reply.errMsg() == ServerValue::at(body, QStringLiteral("ErrMsg")),
                         "the envelope's parts are the body's");
    FuzzSupport::require(!reply.succeeded() || !ServerValue::isNone(reply.success()),
                         "a reply without Success has not succeeded");
    ServerValue::toText(reply.errMsg());
}

void readCredentials(const ServerReply &reply)
{
    const std::optional<LoginCredentials> credentials = LoginCredentials::fromReply(reply.body());
    if (!credentials)
        return;
    const QJsonValue data = reply.data();
    FuzzSupport::require(reply.succeeded() && data.isObject(), "credentials come from a successful login");
    FuzzSupport::require(!credentials->token.isEmpty() &&
                             credentials->token == ServerValue::toText(data[QStringLiteral("Token")]),
                         "the token is the one sent, never empty");
    const QJsonValue userId = data[QStringLiteral("UserId")];
    FuzzSupport::require(credentials->userId.has_value() != ServerValue::isNone(userId) &&
                             (!credentials->userId || *credentials->userId == ServerValue::toInteger(userId)),
                         "a user id is kept exactly when one was sent");
    const QJsonValue imeiCode = data[QStringLiteral("IMEICode")];
    FuzzSupport::require(
        credentials->imeiCode.has_value() != ServerValue::isNone(imeiCode) &&
            (!credentials->imeiCode || *credentials->imeiCode == ServerValue::toText(imeiCode)),
        "a device code is kept exactly when one was sent");
}

// Balances come exactly from an object; a wallet they are written into holds each balance sent as a scalar,
// and its own for the others.
void writeBalances(const std::optional<WalletBalances> &read, const QJsonValue &data, const QString &gold,
                   const QString &diamonds, const QString &powers)
{
    FuzzSupport::require(read.has_value() == data.isObject(), "balances are read from an object only");
    if (!read)
        return;
    const WalletBalances &balances = *read;
    const QJsonValue before(QStringLiteral("before"));
    UserStatic wallet;
    wallet.setGoldCoins(before);
    wallet.setDiamonds(before);
    wallet.setPowers(before);
    balances.writeInto(wallet);
    const struct
    {
        QString sentAs;
        const char *keptAs;
    } balancesSent[] = {{gold, "GoldCoins"}, {diamonds, "Diamonds"}, {powers, "Powers"}};
    for (const auto &balance : balancesSent) {
        const QJsonValue sent = ServerValue::at(data, balance.sentAs);
        FuzzSupport::require(wallet.value(QLatin1String(balance.keptAs)) == (isScalar(sent) ? sent : before),
                             "a balance is the scalar sent, or stays");
    }
    FuzzSupport::require(balances.hasPowers() == isScalar(ServerValue::at(data, powers)),
                         "stamina is known exactly when sent");
}

void readSchoolRun(const QJsonValue &data)
{
    const QJsonValue sent = ServerValue::at(data, QStringLiteral("SchoolRun"));
    SchoolRun record;
    record.fill(data);
    FuzzSupport::require(record.MinSpeed() == ServerValue::at(sent, QStringLiteral("MinSpeed")) &&
                             record.Lengths() == ServerValue::at(sent, QStringLiteral("Lengths")) &&
                             record.IsNeedPhoto() == ServerValue::at(sent, QStringLiteral("IsNeedPhoto")),
                         "the school-run rules are kept as sent");
    const SchoolRunValues values = SchoolRunValues::from(record);
    FuzzSupport::require(values.isNeedPhoto == (ServerValue::toInteger(record.IsNeedPhoto()) != 0),
                         "a photo is asked for by any number but 0");
    ServerValue::toText(record.Sex());
}

void readFields(const QJsonValue &data)
{
    const QString fieldId = SportsFields::firstFieldId(data);
    FuzzSupport::require(fieldId.isEmpty() || ServerValue::at(data, 0).isObject(),
                         "a field id comes from the first field");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<QJsonValue> body =
        bodyOf(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!body)
        return 0;
    const std::optional<ServerReply> reply = ServerReply::fromBody(*body);
    FuzzSupport::require(reply.has_value() == (body->isObject() || body->isUndefined()),
                         "an object or an empty body is a reply, nothing else");
    if (!reply)
        return 0;
    readEnvelope(*reply, *body);
    readCredentials(*reply);
    writeBalances(WalletBalances::fromPurchase(reply->data()), reply->data(), QStringLiteral("Gold"),
                  QStringLiteral("Diamond"), QStringLiteral("Power"));
    writeBalances(WalletBalances::fromClaim(reply->data()), reply->data(), QStringLiteral("GoldCoins"),
                  QStringLiteral("Diamonds"), QStringLiteral("Powers"));
    readSchoolRun(reply->data());
    readFields(reply->data());
    return 0;
}
