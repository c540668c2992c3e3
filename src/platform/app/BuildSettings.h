#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Settings fixed when the app is built. The server addresses can be pointed elsewhere at run time through the
// environment (RUNQUEST_BASE_URL, RUNQUEST_SHARE_SITE), which is how scripts/run and the tests reach a local
// server; the rest comes from the bundled resources/Info.json.
class BuildSettings
{
public:
    // Without a trailing "/", so paths are appended as "/path".
    static QString baseUrl();
    static QString shareSite();

    static QString appId();
    static QString urlScheme();

    // The city map packages a new installation starts with (see OfflineMapService::Options).
    static QStringList firstLaunchMaps();

    // A text entry of Info.json; empty when the key is missing or not a text.
    static QString infoValue(const QString &key);
};

} // namespace platform
