/*
 * Turns one finished run into the result screen's texts and follows that run's report through the
 * shared RunReporter. Reporter signals carry a key, and every handler drops signals whose key is
 * not the one endRun stored, so nothing from the reporter reaches the screen before endRun. Busy
 * signals drive the loading state, failures become a prompt, and acceptance stores the best score
 * and level and emits changed. retryTapped and laterTapped answer that prompt through the same
 * key.
 */
#include "run/FinishGameModel.h"

#include "net/ServerValue.h"
#include "platform/wechat/WeChatClient.h"
#include "run/RunTexts.h"
#include "session/TokenManage.h"
#include "util/GameUtil.h"

#include <QBuffer>
#include <QImage>
#include <algorithm>

namespace {

// The fraction of the shot's size used for the thumbnail WeChat receives.
constexpr double thumbnailScale = 0.3;
// The level bar is full at this level.
constexpr double topLevel = 99;
// From this failure of a report on, the player may go on without it.
constexpr int triesBeforeLater = 3;
// What the best score and level show of a report put off: the server has not counted the run yet.
const QString notYetKnown = QStringLiteral("--");

} // namespace

FinishGameModel::FinishGameModel(const RunResult &result, RunReporter &reporter, const TokenManage &session,
                                 platform::WeChatClient &weChat, QObject *parent)
    : ScreenModel(parent), m_reporter(reporter), m_result(result), m_weChat(weChat)
{
    // Loading follows the reporter's busy state for this report only.
    connect(&m_reporter, &RunReporter::busyChanged, this, [this](const QString &key, bool busy) {
        if (isOwnReport(key))
            setLoading(busy);
    });
    connect(&m_reporter, &RunReporter::failed, this,
            [this](const QString &key, const RunReporter::Failure &failure) {
                if (isOwnReport(key))
                    reportFailed(failure);
            });
    connect(&m_reporter, &RunReporter::accepted, this,
            [this](const QString &key, qint64 maxScores, qint64 scoreLevel) {
                if (!isOwnReport(key))
                    return;
                // The accepted flag is stored before changed is emitted, so views that read the
                // texts in response already see the new values.
                m_accepted = true;
                m_maxScores = maxScores;
                m_scoreLevel = scoreLevel;
                emit changed();
            });

    // The head URLs are read once here, so later session changes do not reach this screen.
    m_headUrl1 = ServerValue::toText(session.getHeaderImageUrl());
    m_headUrl2 = ServerValue::toText(session.getFriendHeaderImageURL());
}

QString FinishGameModel::goldsText() const
{
    return QString::number(m_result.golds);
}

bool FinishGameModel::showsDiamonds() const
{
    return gameMode::hasItems(m_result.mode);
}

QString FinishGameModel::diamondsText() const
{
    // In a mode without items the text is 0 whatever the result holds.
    return QString::number(showsDiamonds() ? m_result.diamonds : 0);
}

QString FinishGameModel::distanceText() const
{
    return RunTexts::distanceText(m_result.metres);
}

QString FinishGameModel::speedText() const
{
    return RunTexts::kilometresPerHourText(m_result.metres, m_result.seconds);
}

QString FinishGameModel::timeText() const
{
    return RunTexts::timeText(m_result.seconds);
}

QString FinishGameModel::paceText() const
{
    return RunTexts::paceText(m_result.metres, m_result.seconds);
}

QString FinishGameModel::calorieText() const
{
    return RunTexts::calorieText(m_result.metres, weight);
}

QString FinishGameModel::bestScoresText() const
{
    if (m_accepted)
        return QString::number(m_maxScores);
    // There are three states: the number once accepted, "--" once the report was put off, and an
    // empty text while it is still pending.
    return m_putOff ? notYetKnown : QString();
}

QString FinishGameModel::levelText() const
{
    if (m_accepted)
        return QStringLiteral("LV:%1").arg(m_scoreLevel);
    return m_putOff ? QStringLiteral("LV:") + notYetKnown : QString();
}

double FinishGameModel::levelProgress() const
{
    // For example, level 50 gives 50 / 99 ≈ 0.505, and level 120 is clamped to 1.0.
    return m_accepted ? std::clamp(double(m_scoreLevel) / topLevel, 0.0, 1.0) : 0.0;
}

void FinishGameModel::endRun()
{
    // Once a key is stored, later calls return here, so a run is reported at most once.
    if (!m_key.isEmpty())
        return;
    // The key returned by the reporter is what isOwnReport compares against from now on.
    m_key = m_reporter.report(m_result);
    // The reporter told of its first request before the key was known here.
    setLoading(m_reporter.isBusy(m_key));
}

void FinishGameModel::retryTapped()
{
    m_reporter.retry(m_key);
}

void FinishGameModel::laterTapped()
{
    // The report stays with the reporter. Setting putOff and emitting changed makes the best score
    // and level show "--" instead of blanks.
    m_reporter.sendLater(m_key);
    m_putOff = true;
    emit changed();
}

void FinishGameModel::reportFailed(const RunReporter::Failure &failure)
{
    // A reply that cannot be read adds a message before the retry question.
    if (failure.unusableReply)
        emit info(QStringLiteral("请求返回的数据出错!"));
    // Retry is always offered. The tag passes on, from the reporter's failure, what a retry would
    // send.
    platform::Prompt question{.title = QStringLiteral("警告"),
                              .message = QStringLiteral("请求失败，请重试，否则将丢失本次数据..."),
                              .buttons = {{QStringLiteral("重试"), [this] { retryTapped(); }}},
                              .tag = failure.tag};
    // For example, tries 2 offers only "重试", while tries 3 puts "稍后再试" in front of it.
    if (failure.tries >= triesBeforeLater)
        question.buttons.prepend({QStringLiteral("稍后再试"), [this] { laterTapped(); }});
    emit prompt(question);
}

void FinishGameModel::back()
{
    emit openMenu();
}

void FinishGameModel::playAgain()
{
    // Modes other than free and school emit nothing, so the screen stays as it is.
    if (m_result.mode == GameMode::Free)
        emit openDistanceChoice();
    else if (m_result.mode == GameMode::School)
        emit openSchoolRun(RunStart::schoolRun());
}

// The full shot is encoded as PNG in memory, and the scaled copy serves as the thumbnail.
void FinishGameModel::WXShare(const QImage &shot)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    shot.save(&buffer, "PNG");
    // A false return means WeChat did not take the request, so the failure is told at once rather
    // than through WeChat's later answer.
    if (!m_weChat.sendImageToTimeline(GameUtil::zoomImage(shot, thumbnailScale), png))
        tell(QStringLiteral("提示"), QStringLiteral("分享失败!"));
}
