/*
 * Parses a login reply into credentials and accepts it only whole: every failed check returns
 * nullopt before anything is handed back. The token is required; the user id and device code may
 * be absent but must convert when present.
 */
#include "model/LoginCredentials.h"

#include "net/ServerValue.h"

std::optional<LoginCredentials> LoginCredentials::fromReply(const QJsonValue &reply)
{
    const QJsonValue data = ServerValue::at(reply, QStringLiteral("Data"));
    if (ServerValue::toInteger(ServerValue::at(reply, QStringLiteral("Success"))) != 1 || !data.isObject())
        return std::nullopt;

    LoginCredentials credentials;
    const std::optional<QString> token =
        ServerValue::toExactText(ServerValue::at(data, QStringLiteral("Token")));
    // An empty token is refused just as a missing one is.
    if (!token || token->isEmpty())
        return std::nullopt;
    credentials.token = *token;
    const QJsonValue userId = ServerValue::at(data, QStringLiteral("UserId"));
    if (!ServerValue::isNone(userId)) {
        credentials.userId = ServerValue::toId(userId);
        // A user id that is present but does not read as an id rejects the whole reply rather than
        // being dropped.
        if (!credentials.userId)
            return std::nullopt;
    }
    const QJsonValue imeiCode = ServerValue::at(data, QStringLiteral("IMEICode"));
    if (!ServerValue::isNone(imeiCode)) {
        credentials.imeiCode = ServerValue::toExactText(imeiCode);
        if (!credentials.imeiCode)
            return std::nullopt;
    }
    // The kept values are copied raw from "Data", with no conversion, unlike the credentials
    // above.
    const auto sent = [&data](const char *key) { return ServerValue::at(data, QString::fromLatin1(key)); };
    credentials.sent = {.androidVer = sent("AndroidVer"),
                        .appleVer = sent("AppleVer"),
                        .imeiCode = imeiCode,
                        .rewardMsgCount = sent("RewardMsgCount"),
                        .singleReward = sent("SingleReward"),
                        .token = sent("Token"),
                        .userId = userId,
                        .winVer = sent("WinVer")};
    // Taken from the raw copy, so the count and the kept value come from the same field.
    credentials.rewardCount = ServerValue::toInteger(credentials.sent.rewardMsgCount);
    return credentials;
}
