#pragma once

#include "platform/wechat/WeChatClient.h"

#include <QObject>
#include <QString>

namespace platform {

// WeChat as this machine has it: there is no WeChat app, so this client plays its part. Installed, it answers
// the way the real app does: the app leaves the foreground, and a moment later WeChat opens this app's own
// URL scheme (through Application::openUrl) with the answer, after which the app becomes active again. An
// approved authorisation carries a fresh code; a shared image is saved into sharedImagesFolder().
class SimulatedWeChatClient : public QObject, public WeChatClient
{
    Q_OBJECT

public:
    enum class Mode
    {
        NotInstalled,
        Approving,  // the player approves every authorisation; shares are saved and succeed
        Denying,    // authorisations are denied (-4); shares fail (-3)
        Cancelling, // the player cancels both (-2)
    };

    static constexpr int defaultAnswerDelayMs = 400;

    // RUNQUEST_WECHAT: unset, empty or "not installed" → NotInstalled; "installed" → Approving;
    // "installed-deny" → Denying; "installed-cancel" → Cancelling. Anything else is logged and not installed.
    static Mode modeFromEnvironment();

    // `scheme` is this app's URL scheme, which the answers are opened under.
    explicit SimulatedWeChatClient(Mode mode, const QString &scheme = defaultScheme(),
                                   int answerDelayMs = defaultAnswerDelayMs);

    static QString defaultScheme();
    // Where shared images are saved: "runquest-shared" in the user's pictures folder.
    static QString sharedImagesFolder();

    Mode mode() const { return m_mode; }
    QString registeredAppId() const { return m_appId; }

    bool registerApp(const QString &appId, const QString &description) override;
    bool handleOpenUrl(const QUrl &url, WeChatResponseReceiver *receiver) override;
    bool isInstalled() const override { return m_mode != Mode::NotInstalled; }
    bool sendAuthRequest(const QString &scope, const QString &state) override;
    bool sendImageToTimeline(const QImage &thumbnail, const QByteArray &pngData) override;

private:
    // Leaves the app for WeChat now and comes back with `answer` after the delay.
    void switchToWeChatAndAnswer(const QUrl &answer);
    // Saves the image as a new PNG file in the shared folder; false when it cannot.
    static bool saveSharedImage(const QByteArray &pngData);
    static QString freshCode();

    Mode m_mode;
    QString m_scheme;
    int m_answerDelayMs;
    QString m_appId;
};

} // namespace platform
