/*
 * Drives the screen that changes the player's mobile number: one tap asks the server to text a
 * code, and another sends the number with that code. The time when another code may be asked for
 * is kept in PlayerState rather than in the model, so a wait outlives this screen. The constructor
 * and startWait both run a one-second timer whose tick rewrites the button text from that time
 * until it passes. m_askingForCode and m_changing each allow one request of their kind at a time.
 * When an answer is unknown, nothing is resent: a code request still starts the wait, and a change
 * is checked by reading the login information again.
 */
#include "account/CheckCodeModel.h"

#include "net/HttpRequest.h"
#include "net/ServerReply.h"
#include "net/ServerValue.h"
#include "platform/ui/Timers.h"
#include "session/PlayerRefresh.h"
#include "session/PlayerState.h"

#include <QTimer>
#include <algorithm>

CheckCodeModel::CheckCodeModel(const MobileCheck &arguments, const HttpRequest &server, PlayerState &player,
                               const PlayerRefresh &refresh, Clock now, QObject *parent)
    : platform::ScreenModel(parent), m_title(arguments.title), m_server(server), m_player(player),
      m_refresh(refresh), m_now(std::move(now)), m_codeButtonText(QStringLiteral("获取短信验证码"))
{
    // A wait begun before this model existed is counted down at once.
    if (isWaiting())
        startCountdown();
}

bool CheckCodeModel::isWaiting() const
{
    return secondsLeft() > 0;
}

// The clock is read on every call, so an invalid end time gives 0. An end 2300 ms away gives
// (2300+999)/1000 = 3, and a passed end gives a negative quotient that std::max raises to 0.
qint64 CheckCodeModel::secondsLeft() const
{
    const QDateTime ends = m_player.mobileCodeWaitEnds();
    if (!ends.isValid())
        return 0;
    // Whole seconds, rounded up: a wait with 0.3 s left still says 1.
    return std::max<qint64>(0, (m_now().msecsTo(ends) + 999) / 1000);
}

// Exactly 11 ASCII digits, so a leading +, a space or full-width digits are refused.
bool CheckCodeModel::isMobileNumber(const QString &text)
{
    return text.size() == 11 && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
               return c >= QLatin1Char('0') && c <= QLatin1Char('9');
           });
}

void CheckCodeModel::checkCodeButtonClick(const QString &mobile)
{
    if (mobile.isEmpty())
        return tell({}, QStringLiteral("请输入号码"), platform::Prompt::Closing::CancelOrOk);
    if (!isMobileNumber(mobile))
        return tell({}, QStringLiteral("请输入正确的号码"), platform::Prompt::Closing::CancelOrOk);
    // A tap during the wait or while a request is out is dropped without a message.
    if (isWaiting() || m_askingForCode)
        return;
    m_askingForCode = true;
    // Both callbacks end in takeCodeOutcome, which clears m_askingForCode whatever the result.
    m_server.users().getMobileCheckCodeWithMobile(
        this, mobile,
        [this](const ServerReply &reply) {
            takeCodeOutcome(CallOutcome::of(reply, "GetMobileVerify"),
                            MobileCheckAnswer::fromData(reply.data()));
        },
        [this](const platform::HttpError &error) {
            takeCodeOutcome(CallOutcome::of(error), MobileCheckAnswer());
        });
}

void CheckCodeModel::takeCodeOutcome(CallOutcome::Kind outcome, const MobileCheckAnswer &answer)
{
    m_askingForCode = false;
    if (outcome == CallOutcome::Kind::Unknown) {
        // Asking again at once could bring a second message for this one tap.
        tell({}, codeMayBeSentText, platform::Prompt::Closing::CancelOrOk);
        return startWait();
    }
    // A failed request starts no wait, so the player may ask again at once.
    if (outcome != CallOutcome::Kind::Done || !answer.isDone())
        return tell({}, QStringLiteral("获取验证失败"), platform::Prompt::Closing::CancelOrOk);
    startWait();
}

void CheckCodeModel::startWait()
{
    m_player.setMobileCodeWaitEnds(m_now().addSecs(waitSeconds));
    startCountdown();
}

// The timer is made once and then reused, and the first tick shows the count without waiting a
// second.
void CheckCodeModel::startCountdown()
{
    if (!m_timer)
        m_timer = platform::every(this, 1, [this] { tick(); });
    m_timer->start();
    tick();
}

void CheckCodeModel::tick()
{
    const qint64 left = secondsLeft();
    if (left > 0) {
        setCodeButtonText(QStringLiteral("%1秒后重新获取").arg(left));
        return;
    }
    // The retry text appears only when a running countdown reaches 0. A model built with no wait
    // keeps its first text.
    if (m_timer && m_timer->isActive()) {
        m_timer->stop();
        setCodeButtonText(QStringLiteral("重新获取"));
    }
}

void CheckCodeModel::setCodeButtonText(const QString &text)
{
    // Equal texts are skipped, so the once-a-second tick emits nothing when the count has not
    // changed.
    if (text == m_codeButtonText)
        return;
    m_codeButtonText = text;
    emit codeButtonTextChanged();
}

void CheckCodeModel::nextButtonClick(const QString &mobile, const QString &code)
{
    if (mobile.isEmpty())
        return tell({}, QStringLiteral("请输入号码并进行验证"), platform::Prompt::Closing::CancelOrOk);
    if (!isMobileNumber(mobile))
        return tell({}, QStringLiteral("请输入正确的号码并验证"), platform::Prompt::Closing::CancelOrOk);
    if (code.isEmpty())
        return tell({}, QStringLiteral("请把号码验证"), platform::Prompt::Closing::CancelOrOk);
    if (m_changing)
        return;
    m_changing = true;
    // An HTTP error whose outcome is unknown may still have changed the number, so it goes to
    // checkChange with m_changing still set.
    m_server.users().updateMobileWithMobile(
        this, mobile, code, [this, mobile](const ServerReply &reply) { takeChangeReply(mobile, reply); },
        [this, mobile](const platform::HttpError &error) {
            if (CallOutcome::of(error) == CallOutcome::Kind::Unknown)
                return checkChange(mobile);
            m_changing = false;
            tell({}, QStringLiteral("更换号码失败"), platform::Prompt::Closing::CancelOrOk);
        });
}

void CheckCodeModel::takeChangeReply(const QString &mobile, const ServerReply &reply)
{
    const CallOutcome::Kind outcome = CallOutcome::of(reply, "UpdateMobile");
    if (outcome == CallOutcome::Kind::Unknown)
        return checkChange(mobile);
    const MobileCheckAnswer answer = MobileCheckAnswer::fromData(reply.data());
    // A wrong code is told apart from other failures only when the call itself is done.
    if (outcome == CallOutcome::Kind::Done && answer.isWrongCode()) {
        m_changing = false;
        return tell({}, QStringLiteral("验证码有误"), platform::Prompt::Closing::CancelOrOk);
    }
    if (outcome != CallOutcome::Kind::Done || !answer.isDone()) {
        m_changing = false;
        return tell({}, QStringLiteral("更换号码失败"), platform::Prompt::Closing::CancelOrOk);
    }
    if (const UserRef user = m_player.user()) {
        user->setMobile(mobile.toLongLong());
        m_player.setUser(user);
    }
    // Still under way: the screen is on its way back, and a second tap must not send the change again.
    emit finished();
}

void CheckCodeModel::checkChange(const QString &mobile)
{
    setLoading(true, CallOutcome::checkingText);
    m_refresh.readLoginInfo(this, [this, mobile](const PlayerRefresh::LoginInfoOutcome &read) {
        setLoading(false);
        if (!read.userRead) {
            m_changing = false;
            return tell({}, CallOutcome::uncheckedText, platform::Prompt::Closing::CancelOrOk);
        }
        // The user read is the player's now, and the profile shows its number on return.
        const qint64 held = m_player.user()->Mobile();
        // Numbers are compared as integers, so "13800000000" matches a held 13800000000. Any other
        // held number means the change did not happen.
        if (held == mobile.toLongLong()) {
            emit finished();
            return;
        }
        m_changing = false;
        tell({}, QStringLiteral("号码未更换，当前号码为%1").arg(held), platform::Prompt::Closing::CancelOrOk);
    });
}
