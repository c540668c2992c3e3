/*
 * Handles the revive offer and the diamond payments. beginRevive starts a ten-second Revive timer
 * and shows the alert. reviveStep counts down once per second and finishes the run at zero unless
 * a revive payment is under way. Payments leave through sendPayment. Their replies are accepted
 * once per payment sent, through paymentAnswered. A confirmed revive restores lives and resumes
 * the tick. A confirmed skip ends the current treasure.
 */
#include "run/RunEngine.h"

#include <utility>

// RunEngine's revives and the diamonds paid during a run: a revive and skipping a treasure.

using Type = RunEvent::Type;
using Timer = RunEvent::Timer;
using Tint = RunSnapshot::Tint;

void RunEngine::beginRevive()
{
    emitEvent(Type::PlaySound, alertSound);
    m_run.timesGap = 0;
    m_run.readyTime = 10;
    startTimer(Timer::Revive);
    showAlert(reviveTag,
              QStringLiteral("您的生命值已耗尽，您需要扣除%1钻石补充满体力继续跑步吗(还有%2次复活机会)?")
                  .arg(m_run.reviveDiamonds)
                  .arg(mostRevives - m_run.reviveTimes),
              {QStringLiteral("结束"), QStringLiteral("继续")});
}

QList<RunEvent> RunEngine::reviveStep()
{
    if (m_ended || !m_reviveRunning)
        return {};
    m_run.reviveVisible = true;
    // Starting from readyTime 10, the countdown shows 10 to 4 in blue and 3 to 1 in red. The step
    // after 1 finishes the run unless isPayRevive is set. timesGap counts these steps for revived.
    if (m_run.readyTime < 1 && !m_run.isPayRevive) {
        finish(); // closes the alert without its action
        return takeEvents();
    }
    if (m_run.readyTime >= 1) {
        m_run.reviveText = QString::number(m_run.readyTime);
        m_run.reviveColor = m_run.readyTime > 3 ? Tint::Blue : Tint::Red;
    }
    m_run.readyTime -= 1;
    m_run.timesGap += 1;
    return takeEvents();
}

void RunEngine::revived()
{
    m_run.reviveTimes += 1;
    // The first revive raises the next price to 50 diamonds, and every later one to 100.
    m_run.reviveDiamonds = m_run.reviveTimes == 1 ? 50 : 100;
    m_run.lifes = m_totalLifes;
    stopTimer(Timer::Revive);
    m_run.reviveVisible = false;
    m_run.isPayRevive = false;
    // The countdown's seconds are run time; the tick goes on from them instead of from 0.
    m_run.times += m_run.timesGap;
    resumeTick();
}

void RunEngine::sendPayment(RunEvent::Payment payment, int diamonds)
{
    RunEvent pay{Type::SendPayment};
    pay.payment = payment;
    pay.value = diamonds;
    emitEvent(std::move(pay));
}

QList<RunEvent> RunEngine::paymentReplied(RunEvent::Payment payment, bool success)
{
    if (m_ended || !paymentAnswered(payment))
        return {};
    if (payment == RunEvent::Payment::Revive) {
        // A success revives only while the payment is still marked and the countdown is still
        // running. A failure offers a retry.
        if (success && m_run.isPayRevive && m_reviveRunning)
            revived();
        else if (!success)
            askReviveAgain(QStringLiteral("请求失败，请重试或者结束游戏?"));
    } else if (success) {
        skipPaid();
    }
    return takeEvents();
}

QList<RunEvent> RunEngine::paymentUnconfirmed(RunEvent::Payment payment, std::optional<qint64> diamonds)
{
    if (m_ended || !paymentAnswered(payment))
        return {};
    QString text = QStringLiteral("网络不稳定，未能确认是否已扣除钻石");
    if (diamonds)
        text += QStringLiteral("，您现有%1钻石").arg(*diamonds);
    if (payment == RunEvent::Payment::Revive)
        askReviveAgain(text + QStringLiteral("。请重试或者结束游戏?"));
    else
        showInfo(text);
    return takeEvents();
}

bool RunEngine::paymentAnswered(RunEvent::Payment payment)
{
    // std::exchange returns whether this kind of payment was sent and clears the mark. A second
    // reply to the same payment is therefore ignored.
    bool &sent = payment == RunEvent::Payment::Revive ? m_run.revivePaymentSent : m_run.skipPaymentSent;
    return std::exchange(sent, false);
}

void RunEngine::askReviveAgain(const QString &text)
{
    showAlert(reviveTag, text, {QStringLiteral("结束"), QStringLiteral("重试")});
}

void RunEngine::skipPaid()
{
    // A paid skip ends the treasure the way a pickup does, moving nextPointNumber on, but pays no
    // bonus. Each paid skip adds 10 to diamondsNeed.
    m_run.diamondsNeed += 10;
    emitEvent(Type::PlaySound, vibration);
    emitEvent(Type::ClearTreasureLine);
    if (!m_run.endAward)
        emitEvent(Type::PlaceItems);
    m_run.endTreasure = true;
    m_run.treasurePresent = false;
    m_run.nextPointNumber += 1;
    m_run.treasureLocation = {};
}
