#pragma once

#include "model/RunResult.h"
#include "model/RunStart.h"
#include "platform/ui/ScreenModel.h"
#include "services/RunReporter.h"

#include <QString>

class QImage;
class TokenManage;

namespace platform {
class WeChatClient;
}

// The result screen without its widgets: what a finished run shows (won or lost, score, coins, diamonds,
// distance, speed, time, pace, calories, one head or two), where the player goes from it, and the share of
// its picture to the WeChat timeline. Every figure is fixed when the model is made; only the best score and
// level, which the server answers to the run's report, come later.
//
// The report itself is the app's RunReporter's, so it goes on when the screen is gone; the model follows its
// own report only: it waits (loading) while the report is under way, asks to retry after a failure ("重试",
// and from the third failure on "稍后再试" before it, to go on without it; the prompt's tag says what a retry
// sends), and shows the best score and level once it is accepted.
class FinishGameModel : public platform::ScreenModel
{
    Q_OBJECT

public:
    // The calories are counted for a runner of this weight, whoever runs.
    static constexpr int weight = 65;

    // The head images are the session's when the model is made.
    FinishGameModel(const RunResult &result, RunReporter &reporter, const TokenManage &session,
                    platform::WeChatClient &weChat, QObject *parent = nullptr);

    GameMode gameMode() const { return m_result.mode; }
    bool winGame() const { return m_result.won; }
    qint64 scores() const { return m_result.scores; }
    QString goldsText() const;
    // Diamonds are won in a free run and a together run only.
    bool showsDiamonds() const;
    QString diamondsText() const;
    QString distanceText() const;
    QString speedText() const;
    QString timeText() const;
    QString paceText() const;
    QString calorieText() const;
    // A run with a friend's power shows the friend's head beside the player's.
    bool twoHeads() const { return m_result.friendId != 0; }
    QString headUrl1() const { return m_headUrl1; }
    QString headUrl2() const { return m_headUrl2; }
    // Empty until the server accepted the report; "--" and "LV:--" once the player put the report off.
    QString bestScoresText() const;
    QString levelText() const;
    // The level as a fraction of level 99, at most full; 0 until the report is accepted.
    double levelProgress() const;

    // Once, when the screen has shown the result: reports the run.
    void endRun();
    // Back to the main menu.
    void back();
    // Another run of the same kind: a free run goes back to the distance choice, a school run starts anew;
    // other modes stay.
    void playAgain();
    // Shares the screen's picture to the WeChat timeline, with a thumbnail of 0.3 of its size. WeChat answers
    // later to the app; when it takes no request, a prompt says so at once ("分享失败!").
    void WXShare(const QImage &shot);

signals:
    // The best score and level came, or became not yet known.
    void changed();
    void openMenu();
    void openDistanceChoice();
    void openSchoolRun(const RunStart &start);

private:
    // The player's answers to the question that follows a failed report: try again now, or go on and let
    // the report wait to be sent later.
    void retryTapped();
    void laterTapped();
    bool isOwnReport(const QString &key) const { return !m_key.isEmpty() && key == m_key; }
    void reportFailed(const RunReporter::Failure &failure);

    RunReporter &m_reporter;
    QString m_key;
    bool m_accepted = false;
    bool m_putOff = false;
    qint64 m_maxScores = 0;
    qint64 m_scoreLevel = 0;
    RunResult m_result;
    QString m_headUrl1;
    QString m_headUrl2;
    platform::WeChatClient &m_weChat;
};
