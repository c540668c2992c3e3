/*
 * Reads the build-time settings. The two server addresses come from an environment variable when
 * it is set and not empty, else from a compiled-in default, and lose their trailing slashes either
 * way. The map list is a compiled-in semicolon list. The remaining values are text entries of a
 * bundled JSON resource, read and parsed once on first use.
 */
#include "platform/app/BuildSettings.h"

#include "platform/app/BuildDefaults.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace platform {

namespace {

QString withoutTrailingSlashes(QString url)
{
    // Every trailing slash goes, so "base//" becomes "base".
    while (url.endsWith(u'/'))
        url.chop(1);
    return url;
}

QString addressSetting(const char *environmentVariable, const char *builtIn)
{
    const QString overridden = qEnvironmentVariable(environmentVariable);
    // An empty variable counts as unset and falls back to the built-in value.
    return withoutTrailingSlashes(overridden.isEmpty() ? QString::fromUtf8(builtIn) : overridden);
}

QJsonObject loadInfo()
{
    QFile file(QStringLiteral(":/resources/Info.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "BuildSettings: cannot read" << file.fileName();
        return {};
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isObject())
        qWarning().noquote() << "BuildSettings:" << file.fileName()
                             << "is not a JSON object:" << error.errorString();
    // On a parse failure or a non-object document this returns an empty object, so every key then
    // reads as empty text.
    return document.object();
}

} // namespace

QString BuildSettings::baseUrl()
{
    return addressSetting("RUNQUEST_BASE_URL", RUNQUEST_DEFAULT_BASE_URL);
}

QString BuildSettings::shareSite()
{
    return addressSetting("RUNQUEST_SHARE_SITE", RUNQUEST_DEFAULT_SHARE_SITE);
}

QStringList BuildSettings::firstLaunchMaps()
{
    // Empty pieces are dropped, so "a;;b;" gives two entries and an empty define gives none.
    return QString::fromUtf8(RUNQUEST_FIRST_LAUNCH_MAPS).split(u';', Qt::SkipEmptyParts);
}

QString BuildSettings::appId()
{
    return infoValue(QStringLiteral("appId"));
}

QString BuildSettings::urlScheme()
{
    return infoValue(QStringLiteral("urlScheme"));
}

QString BuildSettings::infoValue(const QString &key)
{
    // The bundled file never changes while the app runs.
    static const QJsonObject info = loadInfo();
    return info.value(key).toString();
}

} // namespace platform
