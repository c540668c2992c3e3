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

const QString freeRun = QStringLiteral("Running");
const QString schoolRun = QStringLiteral("IsSchool");
const QString togetherRun = QStringLiteral("YuePao");
// The length of the school run that play again starts.
constexpr int schoolRunLength = 2000;
constexpr double thumbnailScale = 0.3;
// The level bar is full at this level.
constexpr double topLevel = 99;
// From this failure of a report on, the player may go on without it.
constexpr int triesBeforeLater = 3;

} // namespace

FinishGameModel::FinishGameModel(const RunResult &result, RunReporter &reporter, const TokenManage &session,
                                 platform::WeChatClient &weChat, QObject *parent)
    : QObject(parent), m_reporter(reporter), m_gameData(result.gameData), m_weChat(weChat)
{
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
                m_accepted = true;
                m_maxScores = maxScores;
                m_scoreLevel = scoreLevel;
                emit changed();
            });

    const auto value = [this](const char *key) { return m_gameData.value(QLatin1String(key)); };
    m_gameMode = ServerValue::toText(value("GameMode"));
    if (m_gameMode.isEmpty())
        m_gameMode = freeRun;
    m_winGame = ServerValue::toInteger(value("winGame")) != 0;
    m_scores = ServerValue::toInteger(value("scores"));
    m_distances = ServerValue::toDouble(value("distances"));
    m_times = ServerValue::toInteger(value("times"));
    m_golds = ServerValue::toInteger(value("golds"));
    m_fUserId = ServerValue::toInteger(value("fUserId"));
    if (showsDiamonds())
        m_diamonds = ServerValue::toInteger(value("diamonds"));
    m_headUrl1 = ServerValue::toText(session.getHeaderImageUrl());
    m_headUrl2 = ServerValue::toText(session.getFriendHeaderImageURL());
}

QString FinishGameModel::goldsText() const
{
    return QString::number(m_golds);
}

bool FinishGameModel::showsDiamonds() const
{
    return m_gameMode == freeRun || m_gameMode == togetherRun;
}

QString FinishGameModel::diamondsText() const
{
    return QString::number(m_diamonds);
}

QString FinishGameModel::distanceText() const
{
    return RunTexts::distanceText(m_distances);
}

QString FinishGameModel::speedText() const
{
    return RunTexts::kilometresPerHourText(m_distances, m_times);
}

QString FinishGameModel::timeText() const
{
    return RunTexts::timeText(m_times);
}

QString FinishGameModel::paceText() const
{
    return RunTexts::paceText(m_distances, m_times);
}

QString FinishGameModel::calorieText() const
{
    return RunTexts::calorieText(m_distances, weight);
}

QString FinishGameModel::bestScoresText() const
{
    return m_accepted ? QString::number(m_maxScores) : QString();
}

QString FinishGameModel::levelText() const
{
    return m_accepted ? QStringLiteral("LV:%1").arg(m_scoreLevel) : QString();
}

double FinishGameModel::levelProgress() const
{
    return m_accepted ? std::clamp(double(m_scoreLevel) / topLevel, 0.0, 1.0) : 0.0;
}

void FinishGameModel::endRun()
{
    if (!hasData()) {
        emit infoMessage(QStringLiteral("获取游戏数据失败..."));
        return;
    }
    if (!m_key.isEmpty())
        return;
    m_key = m_reporter.report(m_gameData);
    // The reporter told of its first request before the key was known here.
    setLoading(m_reporter.isBusy(m_key));
}

void FinishGameModel::retryTapped()
{
    m_reporter.retry(m_key);
}

void FinishGameModel::laterTapped()
{
    m_reporter.sendLater(m_key);
}

void FinishGameModel::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    emit loadingChanged(loading);
}

void FinishGameModel::reportFailed(const RunReporter::Failure &failure)
{
    if (failure.unusableReply)
        emit infoMessage(QStringLiteral("请求返回的数据出错!"));
    QStringList buttons{QStringLiteral("重试")};
    if (failure.tries >= triesBeforeLater)
        buttons.prepend(QStringLiteral("稍后再试"));
    emit retryAsked(failure.tag, buttons);
}

void FinishGameModel::back()
{
    emit openMenu();
}

void FinishGameModel::playAgain()
{
    if (m_gameMode == freeRun)
        emit openDistanceChoice();
    else if (m_gameMode == schoolRun)
        emit openSchoolRun(RunStart{{{"GameMode", schoolRun}, {"Level_Length", schoolRunLength}}});
}

void FinishGameModel::WXShare(const QImage &shot)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    shot.save(&buffer, "PNG");
    if (!m_weChat.sendImageToTimeline(GameUtil::zoomImage(shot, thumbnailScale), png))
        emit shareRefused();
}
