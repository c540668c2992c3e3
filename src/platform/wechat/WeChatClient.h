#pragma once

#include <QByteArray>
#include <QString>

class QImage;
class QUrl;

namespace platform {

class WeChatResponseReceiver;

// The WeChat app as this app sees it. Requests leave through the client; the answers come back later as a
// URL of this app's own scheme through the app's open-URL entry, which hands it to handleOpenUrl.
class WeChatClient
{
public:
    virtual ~WeChatClient() = default;

    virtual bool registerApp(const QString &appId, const QString &description) = 0;
    // Turns an answer URL into a response for the receiver, called before this returns. False, and nothing
    // called, when the URL is not a WeChat answer to this app.
    virtual bool handleOpenUrl(const QUrl &url, WeChatResponseReceiver *receiver) = 0;
    virtual bool isInstalled() const = 0;
    // False when the request could not be handed to WeChat; otherwise the answer comes later.
    virtual bool sendAuthRequest(const QString &scope, const QString &state) = 0;
    virtual bool sendImageToTimeline(const QImage &thumbnail, const QByteArray &pngData) = 0;
};

} // namespace platform
