/*
 * Builds and parses the answer URLs. All three builders go through answerUrl, which sets the
 * scheme, host and query and drops empty values. parse first checks the URL's outer shape, then
 * hands an oauth or share host to its own parser. Both parsers read the query through parameters,
 * which refuses unknown, repeated or empty parameters. Any failed check makes parse return
 * nullptr.
 */
#include "platform/wechat/WeChatAnswerUrl.h"

#include "platform/wechat/WeChatAuthResponse.h"
#include "platform/wechat/WeChatShareResponse.h"

#include <QHash>
#include <QRegularExpression>
#include <QUrlQuery>
#include <optional>

namespace platform {

namespace {

const QString oauthHost = QStringLiteral("oauth");
const QString shareHost = QStringLiteral("share");
const QString codeKey = QStringLiteral("code");
const QString stateKey = QStringLiteral("state");
const QString errorCodeKey = QStringLiteral("errCode");

bool isToken(const QString &text)
{
    // Anchored, so the whole text must match and be 1 to 128 characters long.
    static const QRegularExpression token(QStringLiteral("^[A-Za-z0-9_-]{1,128}$"));
    return token.match(text).hasMatch();
}

std::optional<int> errorCodeOf(const QString &text)
{
    // At most nine digits with an optional minus, so toInt cannot overflow: 999999999 is below
    // 2^31 - 1.
    static const QRegularExpression number(QStringLiteral("^-?[0-9]{1,9}$"));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    return text.toInt();
}

// The query's parameters by name, when every one is among `allowed`, appears once and has a value.
std::optional<QHash<QString, QString>> parameters(const QUrl &url, const QStringList &allowed)
{
    QHash<QString, QString> found;
    // The query is read encoded, so an escaped "&" or "=" inside a name or value does not split
    // it. Each piece is decoded only after the split.
    const QString query = url.query(QUrl::FullyEncoded);
    // An empty query gives no parameters. parseShare then refuses it for the missing errCode, and
    // parseAuth for the missing code.
    if (query.isEmpty())
        return found;
    for (const QString &pair : query.split(u'&')) {
        const qsizetype equals = pair.indexOf(u'=');
        // -1 means no "=" and 0 means an empty name. Either refuses the whole query, and so does
        // an empty piece from "&&" or a trailing "&".
        if (equals <= 0)
            return std::nullopt;
        const QString name = QUrl::fromPercentEncoding(pair.left(equals).toUtf8());
        const QString value = QUrl::fromPercentEncoding(pair.mid(equals + 1).toUtf8());
        if (!allowed.contains(name) || found.contains(name) || value.isEmpty())
            return std::nullopt;
        found.insert(name, value);
    }
    return found;
}

std::unique_ptr<WeChatResponse> parseAuth(const QUrl &url)
{
    const auto found = parameters(url, {codeKey, stateKey, errorCodeKey});
    if (!found)
        return nullptr;
    // Without errCode the answer counts as success, so an approval needs only a code.
    int errorCode = WeChatResponse::success;
    if (found->contains(errorCodeKey)) {
        const std::optional<int> parsed = errorCodeOf(found->value(errorCodeKey));
        if (!parsed)
            return nullptr;
        errorCode = *parsed;
    }
    const QString code = found->value(codeKey);
    const QString state = found->value(stateKey);
    // An approval carries a code and a refusal none; anything else is not an answer WeChat gives.
    if ((errorCode == WeChatResponse::success) != found->contains(codeKey))
        return nullptr;
    // A state is optional in both cases but must be a token when present.
    if ((found->contains(codeKey) && !isToken(code)) || (found->contains(stateKey) && !isToken(state)))
        return nullptr;
    return std::make_unique<WeChatAuthResponse>(errorCode, code, state);
}

std::unique_ptr<WeChatResponse> parseShare(const QUrl &url)
{
    const auto found = parameters(url, {errorCodeKey});
    // A share answer must carry errCode; its absence is refused, not read as success.
    if (!found || !found->contains(errorCodeKey))
        return nullptr;
    const std::optional<int> errorCode = errorCodeOf(found->value(errorCodeKey));
    if (!errorCode)
        return nullptr;
    return std::make_unique<WeChatShareResponse>(*errorCode);
}

// Parameters without a value are left out, as parse() would refuse them.
QUrl answerUrl(const QString &scheme, const QString &host, const QList<std::pair<QString, QString>> &items)
{
    QUrlQuery query;
    for (const auto &[name, value] : items)
        if (!value.isEmpty())
            query.addQueryItem(name, value);
    QUrl url;
    url.setScheme(scheme);
    url.setHost(host);
    url.setQuery(query);
    return url;
}

} // namespace

QUrl WeChatAnswerUrl::approvedAuth(const QString &scheme, const QString &code, const QString &state)
{
    return answerUrl(scheme, oauthHost, {{codeKey, code}, {stateKey, state}});
}

QUrl WeChatAnswerUrl::refusedAuth(const QString &scheme, int errorCode, const QString &state)
{
    return answerUrl(scheme, oauthHost, {{errorCodeKey, QString::number(errorCode)}, {stateKey, state}});
}

QUrl WeChatAnswerUrl::share(const QString &scheme, int errorCode)
{
    return answerUrl(scheme, shareHost, {{errorCodeKey, QString::number(errorCode)}});
}

std::unique_ptr<WeChatResponse> WeChatAnswerUrl::parse(const QUrl &url, const QString &scheme)
{
    // Schemes are compared ignoring case. An empty expected scheme matches nothing.
    if (!url.isValid() || scheme.isEmpty() || url.scheme().compare(scheme, Qt::CaseInsensitive) != 0)
        return nullptr;
    // port() is -1 only when no port is written, so any explicit port is refused.
    if (!url.userInfo().isEmpty() || url.port() != -1 || !url.path().isEmpty() || url.hasFragment())
        return nullptr;
    if (url.host() == oauthHost)
        return parseAuth(url);
    if (url.host() == shareHost)
        return parseShare(url);
    return nullptr;
}

} // namespace platform
