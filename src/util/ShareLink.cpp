#include "util/ShareLink.h"

#include "net/UrlValue.h"
#include "platform/app/BuildSettings.h"

#include <QStringList>
#include <QUrl>
#include <algorithm>

namespace {

const QStringList linkTypes{QStringLiteral("addFriend"), QStringLiteral("Game"), QStringLiteral("YuePao")};
constexpr qsizetype longestId = 18;

// The percent-decoded text of one encoded value, or none when the builder would not have written it so: an
// inverse that accepted other spellings of the same value would take links the app never made.
std::optional<QString> decoded(const QString &encoded)
{
    const QString text = QUrl::fromPercentEncoding(encoded.toLatin1());
    if (encoded.isEmpty() || UrlValue(text).encoded() != encoded.toLatin1())
        return std::nullopt;
    return text;
}

bool isId(const QString &value)
{
    return !value.isEmpty() && value.size() <= longestId &&
           std::all_of(value.begin(), value.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

std::optional<ShareLink> ShareLink::parse(const QString &text)
{
    const QString prefix = platform::BuildSettings::shareSite() + QStringLiteral("/Home/show?Type=");
    if (!text.startsWith(prefix))
        return std::nullopt;
    const QStringList items = text.mid(prefix.size()).split(u'&');
    const QString valueKey = QStringLiteral("Value=");
    if (items.size() != 2 || !items[1].startsWith(valueKey))
        return std::nullopt;
    const std::optional<QString> type = decoded(items[0]);
    const std::optional<QString> value = decoded(items[1].mid(valueKey.size()));
    if (!type || !value || !linkTypes.contains(*type) || !isId(*value))
        return std::nullopt;
    return ShareLink{*type, *value};
}
