#pragma once

#include <QString>

class ServerReply;

namespace platform {
struct HttpError;
}

// How a call that changes what the server holds ended, as far as the app can know, and the texts that tell
// the player so. A refusal is what the server states ("Success" other than 1); a failure before the request
// could leave is a plain failure; anything else (a lost, cut, empty or unreadable answer after the request
// may have arrived) leaves the outcome unknown, and the screen reads what the server holds instead of
// saying it failed.
//
// The server's ErrMsg is for the log only, never for the player: a refusal is told in Chinese.
class CallOutcome
{
public:
    enum class Kind
    {
        Done,
        Refused,
        NotSent,
        Unknown,
    };

    // While the screen reads the state again after an unknown outcome.
    static inline const QString checkingText = QStringLiteral("网络不稳定，正在确认结果...");
    // When that read failed too.
    static inline const QString uncheckedText = QStringLiteral("网络不稳定，结果未能确认，请稍后查看");
    // An empty or unreadable answer where a screen shows no state of its own.
    static inline const QString loadErrorText = QStringLiteral("加载错误");

    // A reply that came: done, refused (its ErrMsg logged with `what`, the call's name), or unknown when it
    // is empty.
    static Kind of(const ServerReply &reply, const char *what);
    // A failure: not sent, or unknown.
    static Kind of(const platform::HttpError &error);
};
