#include "run/FinishGameModel.h"

#include "SharingWeChat.h"
#include "support/TestServices.h"

#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

namespace {

QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

class FinishGameModelTest : public ::testing::Test
{
protected:
    std::unique_ptr<FinishGameModel> make(const QJsonObject &gameData)
    {
        return std::make_unique<FinishGameModel>(RunResult{gameData}, services->session(), *weChat);
    }

    TestServices services;
    std::unique_ptr<SharingWeChat> weChat = std::make_unique<SharingWeChat>(SharingWeChat::Mode::Approving);
};

TEST_F(FinishGameModelTest, ReadsTheResultByMode)
{
    struct Case
    {
        const char *gameData;
        const char *mode;
        bool win;
        bool diamondsShown;
        const char *diamonds;
        const char *golds;
        qint64 scores;
        bool twoHeads;
    };
    const Case cases[] = {
        {R"({"winGame": true, "scores": 16523, "golds": 5012, "diamonds": 7, "fUserId": 0})", "Running", true,
         true, "7", "5012", 16523, false},
        {R"({"GameMode": "", "winGame": 1, "diamonds": "4", "fUserId": 31})", "Running", true, true, "4", "0",
         0, true},
        {R"({"GameMode": "Running", "winGame": false, "golds": "88", "diamonds": 2})", "Running", false, true,
         "2", "88", 0, false},
        {R"({"GameMode": "YuePao", "winGame": 0, "diamonds": 9, "fUserId": "12"})", "YuePao", false, true,
         "9", "0", 0, true},
        {R"({"GameMode": "IsSchool", "winGame": true, "diamonds": 7, "golds": 10})", "IsSchool", true, false,
         "0", "10", 0, false},
        {R"({"GameMode": "GameRace", "diamonds": 7, "scores": "300"})", "GameRace", false, false, "0", "0",
         300, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.gameData);
        const auto model = make(json(c.gameData));
        EXPECT_TRUE(model->hasData());
        EXPECT_EQ(model->gameMode(), c.mode);
        EXPECT_EQ(model->winGame(), c.win);
        EXPECT_EQ(model->showsDiamonds(), c.diamondsShown);
        EXPECT_EQ(model->diamondsText(), c.diamonds);
        EXPECT_EQ(model->goldsText(), c.golds);
        EXPECT_EQ(model->scores(), c.scores);
        EXPECT_EQ(model->twoHeads(), c.twoHeads);
    }
}

TEST_F(FinishGameModelTest, FiguresOfTheRun)
{
    const auto fiveKilometres = make(json(R"({"distances": 5000, "times": 1500})"));
    EXPECT_EQ(fiveKilometres->distanceText(), "5.00km");
    EXPECT_EQ(fiveKilometres->speedText(), "12.0km/h");
    EXPECT_EQ(fiveKilometres->timeText(), "00:25:00");
    EXPECT_EQ(fiveKilometres->paceText(), "00:05:00");
    EXPECT_EQ(fiveKilometres->calorieText(), "336.7");

    const auto noTime = make(json(R"({"distances": "12.5", "times": 0})"));
    EXPECT_EQ(noTime->distanceText(), "13m");
    EXPECT_EQ(noTime->speedText(), "0.0km/h");
    EXPECT_EQ(noTime->paceText(), "00:00:00");
    EXPECT_EQ(noTime->calorieText(), "0.8");
}

TEST_F(FinishGameModelTest, HeadsAreTheSessionsAtLoad)
{
    services->session().saveHeaderImageUrl("http://127.0.0.1:9/me.png", "headerURL");
    services->session().saveFriendHeaderImageURL("http://127.0.0.1:9/friend.png", "friendHeadURL");
    const auto model = make(json(R"({"fUserId": 31})"));
    services->session().saveHeaderImageUrl("http://127.0.0.1:9/later.png", "headerURL");
    EXPECT_EQ(model->headUrl1(), "http://127.0.0.1:9/me.png");
    EXPECT_EQ(model->headUrl2(), "http://127.0.0.1:9/friend.png");
}

TEST_F(FinishGameModelTest, NoResultOnlySaysSo)
{
    const auto model = make({});
    QSignalSpy info(model.get(), &FinishGameModel::infoMessage);
    EXPECT_FALSE(model->hasData());
    model->endRun();
    ASSERT_EQ(info.size(), 1);
    EXPECT_EQ(info.first().first().toString(), "获取游戏数据失败...");
}

TEST_F(FinishGameModelTest, BackAndPlayAgainByMode)
{
    struct Case
    {
        const char *mode;
        bool distanceChoice;
        bool schoolRun;
    };
    const Case cases[] = {
        {"Running", true, false}, {"", true, false},          {"IsSchool", false, true},
        {"YuePao", false, false}, {"GameRace", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        const auto model = make({{"GameMode", c.mode}, {"times", 10}});
        QSignalSpy menu(model.get(), &FinishGameModel::openMenu);
        QSignalSpy distanceChoice(model.get(), &FinishGameModel::openDistanceChoice);
        QList<QJsonObject> schoolRuns;
        QObject::connect(model.get(), &FinishGameModel::openSchoolRun,
                         [&](const RunStart &start) { schoolRuns.append(start.gameData); });
        model->playAgain();
        EXPECT_EQ(distanceChoice.size(), c.distanceChoice ? 1 : 0);
        ASSERT_EQ(schoolRuns.size(), c.schoolRun ? 1 : 0);
        if (c.schoolRun) {
            EXPECT_EQ(schoolRuns.first(), json(R"({"GameMode": "IsSchool", "Level_Length": 2000})"));
            EXPECT_TRUE(schoolRuns.first().value("Level_Length").isDouble());
        }
        EXPECT_EQ(menu.size(), 0);
        model->back();
        EXPECT_EQ(menu.size(), 1);
    }
}

TEST_F(FinishGameModelTest, SharesThePictureWithAThumbnail)
{
    const auto model = make(json(R"({"winGame": true})"));
    QSignalSpy refused(model.get(), &FinishGameModel::shareRefused);
    QImage shot(375, 667, QImage::Format_ARGB32);
    shot.fill(Qt::darkBlue);
    shot.setPixel(10, 20, qRgb(250, 0, 0));

    model->WXShare(shot);
    EXPECT_EQ(refused.size(), 0);
    EXPECT_EQ(weChat->thumbnail.size(), QSize(113, 200));
    EXPECT_EQ(QImage::fromData(weChat->png, "PNG").convertToFormat(QImage::Format_ARGB32), shot);

    weChat = std::make_unique<SharingWeChat>(SharingWeChat::Mode::NotInstalled);
    const auto withoutWeChat = make(json(R"({"winGame": true})"));
    QSignalSpy refusedWithout(withoutWeChat.get(), &FinishGameModel::shareRefused);
    withoutWeChat->WXShare(shot);
    EXPECT_EQ(refusedWithout.size(), 1);
}

} // namespace
