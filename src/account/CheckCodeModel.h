#pragma once

#include "model/MobileCheck.h"
#include "model/MobileCheckAnswer.h"
#include "net/CallOutcome.h"
#include "platform/ui/ScreenModel.h"

#include <QDateTime>
#include <QString>
#include <functional>

class HttpRequest;
class PlayerRefresh;
class PlayerState;
class QTimer;
class ServerReply;

// The check of a new mobile number: the player types the number, asks for an SMS code, types the code and
// submits both. A number is 11 digits; the number and the code travel as the text typed, so a code's leading
// zeros reach the server. Each button sends one request at a time and ignores taps while it is under way.
//
// A code asked for successfully starts a wait of waitSeconds before the next may be asked for. The wait's end
// is kept in the PlayerState, so a screen opened again during the wait counts on from where it is; the code
// button's text counts the seconds down, driven by tick() once a second from a timer of this model (a test
// moves the clock it hands in and calls tick() itself).
//
// A change the server accepts becomes the signed-in user's mobile number in the PlayerState, and finished()
// sends the screen back to its opener. Any reply but the accepted and the wrong-code ones is a failure, told
// in Chinese (the server's message only goes to the log).
//
// An answer lost after the request may have arrived is not told as a failure. A code asked for may have been
// sent: the player is told so and the wait starts as after a code sent, so one tap never brings two messages.
// A change is checked: the user is read again into the PlayerState, and when it holds the new number the
// screen goes back as after the change; otherwise the player is told the number the server holds, and when
// that read fails too that the result is unknown.
class CheckCodeModel : public platform::ScreenModel
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;
    static constexpr int waitSeconds = 60;
    // A code asked for whose answer was lost.
    static inline const QString codeMayBeSentText =
        QStringLiteral("网络不稳定，验证码可能已发送，请留意短信");

    CheckCodeModel(const MobileCheck &arguments, const HttpRequest &server, PlayerState &player,
                   const PlayerRefresh &refresh, Clock now = &QDateTime::currentDateTimeUtc,
                   QObject *parent = nullptr);

    QString title() const { return m_title; }
    // The code button's text: what it offers, or the seconds left of the wait.
    QString codeButtonText() const { return m_codeButtonText; }
    // Whether the wait for the next code runs.
    bool isWaiting() const;

    void checkCodeButtonClick(const QString &mobile);
    void nextButtonClick(const QString &mobile, const QString &code);
    // One step of the countdown: the text shows the whole seconds left, and once none are left the timer
    // stops.
    void tick();

signals:
    void codeButtonTextChanged();
    // The number was changed: back to the opener.
    void finished();

private:
    static bool isMobileNumber(const QString &text);
    void takeCodeOutcome(CallOutcome::Kind outcome, const MobileCheckAnswer &answer);
    void takeChangeReply(const QString &mobile, const ServerReply &reply);
    // Reads the user again after a lost change to `mobile` and goes on as the number it holds says.
    void checkChange(const QString &mobile);
    void startWait();
    void startCountdown();
    qint64 secondsLeft() const;
    void setCodeButtonText(const QString &text);

    QString m_title;
    const HttpRequest &m_server;
    PlayerState &m_player;
    const PlayerRefresh &m_refresh;
    Clock m_now;
    QString m_codeButtonText;
    QTimer *m_timer = nullptr;
    bool m_askingForCode = false;
    bool m_changing = false;
};
