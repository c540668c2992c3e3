#pragma once

#include <QString>
#include <QUrl>
#include <memory>

namespace platform {

class WeChatResponse;

// The URLs by which WeChat hands its answers back to this app, opened under the app's own scheme:
//   <scheme>://oauth?code=<code>&state=<state>          an approved authorisation
//   <scheme>://oauth?errCode=<n>&state=<state>          a refused or cancelled one (n not 0)
//   <scheme>://share?errCode=<n>                        the outcome of a message to the timeline
// Anyone can open this app with such a URL, so parsing is strict: the scheme, the host, no user, port, path
// or fragment, known parameters only and each at most once, codes and states of letters, digits, "-" and
// "_" only.
class WeChatAnswerUrl
{
public:
    WeChatAnswerUrl() = delete;

    static QUrl approvedAuth(const QString &scheme, const QString &code, const QString &state);
    static QUrl refusedAuth(const QString &scheme, int errorCode, const QString &state);
    static QUrl share(const QString &scheme, int errorCode);

    // The response the URL carries (a WeChatAuthResponse or a WeChatShareResponse), or nullptr when it is not
    // a well-formed answer under `scheme`.
    static std::unique_ptr<WeChatResponse> parse(const QUrl &url, const QString &scheme);
};

} // namespace platform
