/*
 * Tests the model of the result screen shown after a run, in two fixtures. FinishGameModelTest
 * reads a RunResult by mode, formats the run's figures, takes head URLs from the session, chooses
 * where back and play-again lead, and shares a picture through a fake WeChat. FinishGameReportTest
 * drives endRun against a fake server through a RunReporter that has a fixed key and an outbox in
 * a temporary directory. It records each prompt the model raises and taps buttons by title,
 * checking retries, the offer to send later, a fresh login on a stale session, and that a report
 * outlives its model. Loading texts and infos are read from the fixture's told record.
 */
#include "run/FinishGameModel.h"

#include "SharingWeChat.h"
#include "services/RunReporter.h"
#include "support/ModelFixture.h"

#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A model of the given result, sharing through a WeChat that the test may replace.
class FinishGameModelTest : public ModelFixture<FinishGameModel>
{
protected:
    FinishGameModel &make(const RunResult &result)
    {
        // Uses whatever weChat holds at the time, so a test can swap the fake before calling make.
        return makeModel(result, services->runReporter(), services->session(), *weChat);
    }

    // By default the fake WeChat approves every share.
    std::unique_ptr<SharingWeChat> weChat = std::make_unique<SharingWeChat>(SharingWeChat::Mode::Approving);
};

TEST_F(FinishGameModelTest, ReadsTheResultByMode)
{
    struct Case
    {
        RunResult result;
        bool diamondsShown;
        const char *diamonds;
        bool twoHeads;
    };
    // Free and together runs show their diamonds, while school and race runs show "0" and hide
    // them; two heads appear only in the cases that carry a friend id.
    const Case cases[] = {
        {{.mode = GameMode::Free, .won = true, .scores = 16523, .golds = 5012, .diamonds = 7},
         true,
         "7",
         false},
        {{.mode = GameMode::Free, .friendId = 31, .diamonds = 4}, true, "4", true},
        {{.mode = GameMode::Together, .friendId = 12, .diamonds = 9}, true, "9", true},
        {{.mode = GameMode::School, .won = true, .golds = 10, .diamonds = 7}, false, "0", false},
        {{.mode = GameMode::Race, .scores = 300, .diamonds = 7}, false, "0", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(gameMode::serverName(c.result.mode).toStdString());
        make(c.result);
        EXPECT_EQ(model->gameMode(), c.result.mode);
        EXPECT_EQ(model->winGame(), c.result.won);
        EXPECT_EQ(model->showsDiamonds(), c.diamondsShown);
        EXPECT_EQ(model->diamondsText(), c.diamonds);
        EXPECT_EQ(model->goldsText(), QString::number(c.result.golds));
        EXPECT_EQ(model->scores(), c.result.scores);
        EXPECT_EQ(model->twoHeads(), c.twoHeads);
    }
}

TEST_F(FinishGameModelTest, FiguresOfTheRun)
{
    // 5000 m in 1500 s gives 5.00 km, 5 km in 25 minutes for 12.0 km/h, and 300 s per km for a
    // pace of 00:05:00.
    const FinishGameModel &fiveKilometres = make({.metres = 5000, .seconds = 1500});
    EXPECT_EQ(fiveKilometres.distanceText(), "5.00km");
    EXPECT_EQ(fiveKilometres.speedText(), "12.0km/h");
    EXPECT_EQ(fiveKilometres.timeText(), "00:25:00");
    EXPECT_EQ(fiveKilometres.paceText(), "00:05:00");
    EXPECT_EQ(fiveKilometres.calorieText(), "336.7");

    // 12.5 m is shown as 13m; zero seconds give a zero speed and pace rather than a division by
    // zero; 0.8 matches 336.7 × 12.5 / 5000 ≈ 0.84.
    const FinishGameModel &noTime = make({.metres = 12.5, .seconds = 0});
    EXPECT_EQ(noTime.distanceText(), "13m");
    EXPECT_EQ(noTime.speedText(), "0.0km/h");
    EXPECT_EQ(noTime.paceText(), "00:00:00");
    EXPECT_EQ(noTime.calorieText(), "0.8");
}

TEST_F(FinishGameModelTest, HeadsAreTheSessionsAtLoad)
{
    services->session().saveHeaderImageUrl("http://127.0.0.1:9/me.png", "headerURL");
    services->session().saveFriendHeaderImageURL("http://127.0.0.1:9/friend.png", "friendHeadURL");
    make({.friendId = 31});
    // Saved after the model was made, so headUrl1 must still show the earlier URL: heads are read
    // once, at construction.
    services->session().saveHeaderImageUrl("http://127.0.0.1:9/later.png", "headerURL");
    EXPECT_EQ(model->headUrl1(), "http://127.0.0.1:9/me.png");
    EXPECT_EQ(model->headUrl2(), "http://127.0.0.1:9/friend.png");
}

TEST_F(FinishGameModelTest, BackAndPlayAgainByMode)
{
    struct Case
    {
        GameMode mode;
        bool distanceChoice;
        bool schoolRun;
    };
    // Play-again opens the distance choice only for free runs and a school run only for school
    // runs; together and race open neither.
    const Case cases[] = {
        {GameMode::Free, true, false},
        {GameMode::School, false, true},
        {GameMode::Together, false, false},
        {GameMode::Race, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(gameMode::serverName(c.mode).toStdString());
        make({.mode = c.mode, .seconds = 10});
        QSignalSpy menu(model.get(), &FinishGameModel::openMenu);
        QSignalSpy distanceChoice(model.get(), &FinishGameModel::openDistanceChoice);
        QList<RunStart> schoolRuns;
        QObject::connect(model.get(), &FinishGameModel::openSchoolRun,
                         [&](const RunStart &start) { schoolRuns.append(start); });
        model->playAgain();
        EXPECT_EQ(distanceChoice.size(), c.distanceChoice ? 1 : 0);
        ASSERT_EQ(schoolRuns.size(), c.schoolRun ? 1 : 0);
        if (c.schoolRun) {
            EXPECT_EQ(schoolRuns.first(), RunStart{.mode = GameMode::School});
        }
        // Play-again never opens the menu, while back opens it exactly once.
        EXPECT_EQ(menu.size(), 0);
        model->back();
        EXPECT_EQ(menu.size(), 1);
    }
}

TEST_F(FinishGameModelTest, SharesThePictureWithAThumbnail)
{
    make({.won = true});
    // A 375 by 667 picture with one red pixel, so any change to the pixels shows in the
    // comparison.
    QImage shot(375, 667, QImage::Format_ARGB32);
    shot.fill(Qt::darkBlue);
    shot.setPixel(10, 20, qRgb(250, 0, 0));

    model->WXShare(shot);
    EXPECT_EQ(told.prompts.size(), 0);
    // The thumbnail is 200 high and 113 wide for this picture.
    EXPECT_EQ(weChat->thumbnail.size(), QSize(113, 200));
    // The PNG handed on decodes back to exactly the shot, including the red pixel.
    EXPECT_EQ(QImage::fromData(weChat->png, "PNG").convertToFormat(QImage::Format_ARGB32), shot);

    // With WeChat not installed, sharing raises a single prompt with the title, message and button
    // checked below.
    weChat = std::make_unique<SharingWeChat>(SharingWeChat::Mode::NotInstalled);
    make({.won = true}).WXShare(shot);
    ASSERT_EQ(told.prompts.size(), 1);
    EXPECT_EQ(told.prompts.first().title, "提示");
    EXPECT_EQ(told.prompts.first().message, "分享失败!");
    EXPECT_EQ(told.prompts.first().buttonTitles(), QStringList{"确定"});
}

// A model whose report goes to the fake server under the key "qwertyuiop", with every question it asked
// kept.
class FinishGameReportTest : public ModelFixture<FinishGameModel>
{
protected:
    // The runner's session: a report is sent only in its player's session.
    void SetUp() override
    {
        ModelFixture::SetUp();
        services->session().saveUserId(10001, "UserId");
    }

    // The default result has 16523 points and run id 8801; the request checks below expect 8801 in
    // the query.
    FinishGameModel &make(const RunResult &result = {.scores = 16523, .runId = "8801"})
    {
        makeModel(result, reporter, services->session(), services->weChat());
        // Every prompt must carry the warning title and message; its tag and button titles are
        // recorded, and the prompt is kept for tap.
        QObject::connect(model.get(), &FinishGameModel::prompt, [this](const platform::Prompt &prompt) {
            EXPECT_EQ(prompt.title, "警告");
            EXPECT_EQ(prompt.message, "请求失败，请重试，否则将丢失本次数据...");
            questions.append({prompt.tag, prompt.buttonTitles()});
            lastQuestion = prompt;
        });
        return *model;
    }

    // The player taps the button of that title in the last question.
    void tap(const QString &title) const
    {
        // Runs the action of the first button with that title; the test fails when no button
        // matches.
        for (const platform::Prompt::Button &button : lastQuestion.buttons)
            if (button.title == title)
                return button.action();
        ADD_FAILURE() << "no button " << title.toStdString();
    }

    // Only the end-run requests, with any login requests filtered out.
    QStringList reportTargets() const { return server.receivedTargets().filter("/KX_Runs/EndRun?"); }

    // The reporter's outbox lives in a temporary directory that is removed with the fixture.
    QTemporaryDir outbox;
    // A key generator with a fixed result, so waitingKeys can be compared with a known list.
    RunReporter reporter{services->server(), services->session(), outbox.path(),
                         [] { return QStringLiteral("qwertyuiop"); }};
    QList<std::pair<int, QStringList>> questions;
    platform::Prompt lastQuestion;
};

TEST_F(FinishGameReportTest, AcceptedReportGivesBestScoreLevelAndBar)
{
    struct Case
    {
        int level;
        const char *levelText;
        double bar;
    };
    // The bar is the level over 99, capped at 1: 50 gives about 0.505, and 99 and 150 both give 1.
    const Case cases[] = {{0, "LV:0", 0}, {50, "LV:50", 50 / 99.0}, {99, "LV:99", 1}, {150, "LV:150", 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.level);
        server.replyJson("GET", "/api/*/KX_Runs/EndRun",
                         QJsonObject{{"Success", 1},
                                     {"Data", QJsonObject{{"MaxScores", 20480}, {"ScoreLevel", c.level}}}});
        // Cleared so each case sees only its own loading texts.
        told.clear();
        make();
        QSignalSpy changed(model.get(), &FinishGameModel::changed);
        EXPECT_EQ(model->bestScoresText(), "");
        model->endRun();
        // endRun returns before the reply arrives, so the model is still loading.
        EXPECT_TRUE(model->isLoading());
        ASSERT_TRUE(waitUntil([&] { return !model->isLoading(); }));
        // The loading text is shown once and then cleared with an empty text.
        EXPECT_EQ(told.loading, QStringList({platform::ScreenModel::defaultLoadingText(), ""}));
        EXPECT_EQ(changed.size(), 1);
        EXPECT_EQ(model->bestScoresText(), "20480");
        EXPECT_EQ(model->levelText(), c.levelText);
        EXPECT_DOUBLE_EQ(model->levelProgress(), c.bar);
        EXPECT_TRUE(questions.isEmpty());
    }
}

TEST_F(FinishGameReportTest, FailuresAskToRetryAndFromTheThirdOfferLater)
{
    // A 500 status counts as a failure even though the body reports success.
    server.reply("GET", "/api/*/KX_Runs/EndRun", {.status = 500, .body = R"({"Success":1})"});
    make();
    model->endRun();
    const QStringList retryOnly{"重试"};
    const QStringList laterOrRetry{"稍后再试", "重试"};
    // The first two failures offer only retry; from the third on, the question also offers to try
    // later, and every question carries tag 1.
    for (const QStringList &buttons : {retryOnly, retryOnly, laterOrRetry}) {
        const qsizetype asked = questions.size();
        // The first question comes from endRun itself; each later one follows a tap on retry.
        if (asked > 0)
            tap("重试");
        ASSERT_TRUE(waitUntil([&] { return questions.size() == asked + 1; }));
        EXPECT_EQ(questions.last(), std::make_pair(1, buttons));
        EXPECT_FALSE(model->isLoading());
    }
    // Three failed attempts mean three end-run requests.
    EXPECT_EQ(reportTargets().size(), 3);
    EXPECT_EQ(model->bestScoresText(), "") << "never taken for a success";

    QSignalSpy changed(model.get(), &FinishGameModel::changed);
    // Choosing later leaves the report waiting under its key, and the model shows "--" and an
    // empty bar.
    tap("稍后再试");
    EXPECT_EQ(reporter.waitingKeys(), QStringList{"qwertyuiop"}) << "the report waits to be sent later";
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(model->bestScoresText(), "--") << "not yet known, rather than blank";
    EXPECT_EQ(model->levelText(), "LV:--");
    EXPECT_DOUBLE_EQ(model->levelProgress(), 0);
}

TEST_F(FinishGameReportTest, StaleSessionLogsInAgainAndSendsTheSameReport)
{
    services->session().saveToken("old", "Token");
    services->session().saveImeiCode("imei-7", "IMEICode");
    // Only the first end-run reply says NotLogin; the later ones and the login succeed.
    server.replyOnce("GET", "/api/*/KX_Runs/EndRun",
                     FakeServer::jsonReply(QJsonObject{{"Success", 0}, {"ErrMsg", "NotLogin"}}));
    server.replyJson("GET", "/api/*/KX_Runs/EndRun",
                     R"({"Success":1,"Data":{"MaxScores":300,"ScoreLevel":4}})");
    server.replyJson("GET", "/api/token/KX_Users/Login", R"({"Success":1,"Data":{"Token":"fresh"}})");
    make();
    model->endRun();
    ASSERT_TRUE(waitUntil([&] { return !questions.isEmpty(); }));
    // The NotLogin question has tag 0 and offers only retry, unlike the tag 1 of failures.
    EXPECT_EQ(questions.first(), std::make_pair(0, QStringList{"重试"}));

    tap("重试");
    ASSERT_TRUE(waitUntil([&] { return !model->bestScoresText().isEmpty(); }));
    EXPECT_EQ(model->levelText(), "LV:4");
    const QStringList targets = server.receivedTargets();
    ASSERT_EQ(targets.size(), 3);
    // The login is sent with the saved IMEI code.
    EXPECT_EQ(targets.at(1), "/api/token/KX_Users/Login?IMEICode=imei-7");
    EXPECT_TRUE(targets.at(0).startsWith("/api/old/KX_Runs/EndRun?S1=8801&S2=wuyer&"))
        << targets.at(0).toStdString();
    // The re-sent report is identical to the first one except for the fresh token in the path.
    EXPECT_EQ(QString(targets.at(2)).replace("/api/fresh/", "/api/old/"), targets.at(0));
    const QString loading = platform::ScreenModel::defaultLoadingText();
    // Loading is shown and cleared once for each of the two attempts.
    EXPECT_EQ(told.loading, QStringList({loading, "", loading, ""}));
}

TEST_F(FinishGameReportTest, UnusableReplySaysSoBeforeTheQuestion)
{
    // A JSON array is not a usable reply: an info is shown first, then a question with tag 1.
    server.replyJson("GET", "/api/*/KX_Runs/EndRun", "[1, 2]");
    make();
    model->endRun();
    ASSERT_TRUE(waitUntil([&] { return !questions.isEmpty(); }));
    EXPECT_EQ(told.infos, QStringList{"请求返回的数据出错!"});
    EXPECT_EQ(questions.first().first, 1);
}

TEST_F(FinishGameReportTest, EachModelFollowsItsOwnReportOnly)
{
    int key = 0;
    // Hands out two different keys in turn, one for each report, so the two models' reports are
    // told apart.
    RunReporter twoKeys{services->server(), services->session(), outbox.path(), [&key] {
                            return QStringList{"qwertyuiop", "asdfghjklz"}.at(key++);
                        }};
    // The server refuses only the report whose S1 is "refused".
    server.route("GET", "/api/*/KX_Runs/EndRun", [](const FakeServer::Request &request) {
        return request.queryValue("S1") == "refused"
                   ? FakeServer::jsonReply(QJsonObject{{"Success", 0}})
                   : FakeServer::jsonReply(
                         QJsonObject{{"Success", 1}, {"Data", QJsonObject{{"MaxScores", 9}}}});
    });
    FinishGameModel refused(RunResult{.runId = "refused"}, twoKeys, services->session(), services->weChat());
    FinishGameModel accepted(RunResult{.runId = "accepted"}, twoKeys, services->session(),
                             services->weChat());
    QSignalSpy refusedAsked(&refused, &FinishGameModel::prompt);
    QSignalSpy acceptedAsked(&accepted, &FinishGameModel::prompt);
    refused.endRun();
    accepted.endRun();
    // Waits until the refused model has asked and the accepted one has finished loading.
    ASSERT_TRUE(waitUntil([&] { return !refusedAsked.isEmpty() && !accepted.isLoading(); }));
    // The accepted model never asks, and the refused one keeps an empty best score: each model
    // reacts only to its own report's reply.
    EXPECT_TRUE(acceptedAsked.isEmpty());
    EXPECT_EQ(accepted.bestScoresText(), "9");
    EXPECT_EQ(refused.bestScoresText(), "");
    EXPECT_FALSE(refused.isLoading());
}

TEST_F(FinishGameReportTest, ReportOutlivesItsModel)
{
    // The reply is delayed by 200 ms, so the model can be destroyed before it arrives.
    server.reply("GET", "/api/*/KX_Runs/EndRun",
                 {.body = R"({"Success":1,"Data":{"MaxScores":1,"ScoreLevel":1}})", .delayMs = 200});
    QSignalSpy delivered(&reporter, &RunReporter::delivered);
    make().endRun();
    model.reset(); // the screen is gone before the reply comes
    ASSERT_TRUE(waitUntil([&] { return !delivered.isEmpty(); }));
    EXPECT_EQ(reportTargets().size(), 1);
    // Once delivered, the report no longer waits in the outbox.
    EXPECT_TRUE(reporter.waitingKeys().isEmpty());
}

} // namespace
