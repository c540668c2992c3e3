#include "run/ChooseMeterViewController.h"

#include "RunSetupFixture.h"
#include "platform/ui/ViewTag.h"
#include "run/CombinePowerViewController.h"
#include "run/MeterButton.h"
#include "run/SchoolRun.h"
#include "support/Screenshot.h"

#include <QLabel>
#include <QTest>
#include <optional>

namespace {

const QString shining = "distance_bg_btn.png";
const QString plain = "distance_gray_btn.png";

UserRef userWith(const QJsonValue &bestDistance, const QJsonValue &schoolMode = 0)
{
    auto user = std::make_shared<User>();
    user->setLevel_Lengh(bestDistance);
    user->setIsSchoolMode(schoolMode);
    return user;
}

void fillSchoolRules(SchoolRun &rules)
{
    rules.setUserId(7);
    rules.setSex(1);
    rules.setSchoolId("S-3");
    rules.setMinSpeed(2.5);
    rules.setMaxSpeed(6);
    rules.setLengths(1600);
    rules.setIsNeedPhoto(1);
}

class ChooseMeterTest : public RunSetupFixture
{
protected:
    ChooseMeterViewController *open(UserRef user)
    {
        return RunSetupFixture::open<ChooseMeterViewController>(
            "toChooseMeterVC", {.friends = {std::make_shared<FriendInfo>(QJsonObject{{"UserID", 11}})},
                                .userStatic = std::make_shared<UserStatic>(),
                                .catalogue = {{{"+1000"}, {"10"}, {"golds.png"}}},
                                .user = std::move(user)});
    }
    static MeterButton *button(ChooseMeterViewController *screen, int tag)
    {
        return qobject_cast<MeterButton *>(platform::viewWithTag(screen, tag));
    }
    static QString label(ChooseMeterViewController *screen, const char *name)
    {
        return screen->findChild<QLabel *>(name)->text();
    }
    static std::optional<int> selectedTag(ChooseMeterViewController *screen)
    {
        std::optional<int> selected;
        for (MeterButton *each : screen->buttons())
            if (each->isSelected())
                selected = platform::tag(each);
        return selected;
    }
    CombinePowerViewController *combineOnTop() const
    {
        return qobject_cast<CombinePowerViewController *>(top());
    }
};

TEST_F(ChooseMeterTest, ButtonsCarryTheDistanceTableInTagOrder)
{
    ChooseMeterViewController *screen = open(userWith(0));
    const QList<QStringList> expected{{"800", "+4%", "+8%"},      {"1000", "+5%", "+10%"},
                                      {"1500", "+8%", "+15%"},    {"3000", "+15%", "+30%"},
                                      {"5000", "+25%", "+50%"},   {"7500", "+38%", "+75%"},
                                      {"10000", "+50%", "+100%"}, {"20000", "+150%", "+300%"}};
    ASSERT_EQ(screen->buttons().size(), 9);
    for (int position = 0; position < 9; ++position) {
        MeterButton *each = screen->buttons().at(position);
        EXPECT_EQ(platform::tag(each), 21 + position);
        const QStringList texts{each->meter(), each->score(), each->coin()};
        EXPECT_EQ(texts, position < 8 ? expected.at(position) : QStringList({"", "", ""}));
    }
}

// Which distances a best distance lets the player choose, which one is chosen at load, and what a left swipe
// then hands on. Values off the table fall back to the entry below them, so a swipe never hands on 0.
TEST_F(ChooseMeterTest, BestDistanceDecidesTheChoices)
{
    struct Case
    {
        const char *name;
        std::optional<QJsonValue> best; // none: no User at all
        int highestTag;
        int chosenMetres;
        bool shines;
    };
    const QList<Case> cases{
        {"new player", QJsonValue(0), 21, 800, false},
        {"800", QJsonValue(800), 22, 1000, true},
        {"3000", QJsonValue(3000), 25, 5000, true},
        {"10000", QJsonValue(10000), 28, 20000, true},
        {"20000, beyond the table", QJsonValue(20000), 28, 20000, true},
        {"2000, between entries", QJsonValue(2000), 24, 3000, true},
        {"500, below the first step", QJsonValue(500), 21, 800, false},
        {"negative", QJsonValue(-5), 21, 800, false},
        {"as text", QJsonValue("7500"), 27, 10000, true},
        {"no user", std::nullopt, 21, 800, false},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        ChooseMeterViewController *screen = open(test.best ? userWith(*test.best) : nullptr);
        EXPECT_EQ(screen->currentIndex(), test.highestTag);
        EXPECT_EQ(selectedTag(screen), test.highestTag);
        EXPECT_EQ(screen->chosenMeter(), test.chosenMetres);

        screen->swipeGesture();
        ASSERT_NE(combineOnTop(), nullptr);
        EXPECT_EQ(combineOnTop()->Level_Length(), QJsonValue(test.chosenMetres));
        stack()->pop(false);

        for (int tag = 21; tag <= 28; ++tag) {
            const bool choosable = tag <= test.highestTag;
            button(screen, tag)->click();
            EXPECT_EQ(screen->currentIndex() == tag, choosable) << "tag " << tag;
            EXPECT_EQ(button(screen, tag)->backgroundImageName(), choosable && test.shines ? shining : plain)
                << "tag " << tag;
        }
        stack()->pop(false);
    }
    EXPECT_TRUE(runData.isEmpty());
}

TEST_F(ChooseMeterTest, SchoolModeShowsTheRulesOrHidesTheButton)
{
    fillSchoolRules(services->schoolRun());
    struct Case
    {
        int schoolMode;
        bool shown;
        QString sex;
        QString rules;
        int pushes;
    };
    const QList<Case> cases{
        {1, true, "性别:1", "速度要求:2.5~6m/s,路程:1600m", 1},
        {0, false, "性别:", "速度要求:", 0},
        {2, true, "性别:", "速度要求:", 0},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.schoolMode);
        runData.clear();
        ChooseMeterViewController *screen = open(userWith(3000, test.schoolMode));
        EXPECT_EQ(button(screen, 29)->isVisible(), test.shown);
        EXPECT_EQ(screen->findChild<QWidget *>("schoolRunView")->isVisible(), test.shown);
        EXPECT_EQ(label(screen, "sexLabel"), test.sex);
        EXPECT_EQ(label(screen, "speedAnddistanceLabel"), test.rules);

        button(screen, 29)->click();
        button(screen, 29)->click();
        EXPECT_EQ(runData.size(), test.pushes);
        stack()->popTo(screen, false);
        stack()->pop(false);
    }
}

TEST_F(ChooseMeterTest, SchoolRunStartsAtOnceWith2000Metres)
{
    fillSchoolRules(services->schoolRun());
    ChooseMeterViewController *screen = open(userWith(3000, 1));
    const int before = stack()->screens().size();
    button(screen, 29)->click();
    button(screen, 29)->click(); // a double tap pushes once
    ASSERT_EQ(runData.size(), 1);
    EXPECT_EQ(runData.first(), QJsonObject({{"GameMode", "IsSchool"}, {"Level_Length", 2000}}));
    EXPECT_EQ(stack()->screens().size(), before + 1);
    EXPECT_EQ(selectedTag(screen), 29);

    // Back from the school run, the school choice is still current and hands no distance on.
    stack()->pop(false);
    screen->swipeGesture();
    screen->findChild<QAbstractButton *>("nextBtn")->click();
    EXPECT_EQ(top(), screen);

    // The friend's power screen is made only with a set-up: the bare segue opens nothing.
    screen->performSegue("toCombinePower");
    EXPECT_EQ(top(), screen);
    EXPECT_EQ(runData.size(), 1);
}

TEST_F(ChooseMeterTest, WithoutARunScreenTheSchoolRunIsIgnored)
{
    services->storyboard().registerScreen("runVC", nullptr);
    fillSchoolRules(services->schoolRun());
    ChooseMeterViewController *screen = open(userWith(0, 1));
    button(screen, 29)->click();
    EXPECT_EQ(top(), screen);
    EXPECT_EQ(screen->currentIndex(), 29);
}

TEST_F(ChooseMeterTest, NextButtonAndSwipeHandTheChoiceOnOnce)
{
    for (const char *way : {"next button", "swipe"}) {
        SCOPED_TRACE(way);
        ChooseMeterViewController *screen = open(userWith(3000));
        button(screen, 23)->click();
        const int before = stack()->screens().size();
        if (QString(way) == "swipe") {
            screen->swipeGesture();
            screen->swipeGesture();
        } else {
            screen->findChild<QAbstractButton *>("nextBtn")->click();
            screen->findChild<QAbstractButton *>("nextBtn")->click();
        }
        EXPECT_EQ(stack()->screens().size(), before + 1);
        CombinePowerViewController *combine = combineOnTop();
        ASSERT_NE(combine, nullptr);
        EXPECT_EQ(combine->Level_Length(), QJsonValue(1500));
        EXPECT_EQ(combine->userFriendInfoArray(), screen->userFriendInfoArray());
        EXPECT_EQ(combine->userInfo(), screen->userInfo());
        EXPECT_EQ(combine->bigArray(), screen->bigArray());
        stack()->popToRoot(false);
    }
}

TEST_F(ChooseMeterTest, DraggingLeftSwipesAndAShortDragTaps)
{
    ChooseMeterViewController *screen = open(userWith(3000));
    MeterButton *from = button(screen, 24);
    const QPoint right(from->width() - 5, from->height() / 2);

    QTest::mousePress(from, Qt::LeftButton, {}, right);
    QTest::mouseRelease(from, Qt::LeftButton, {}, right - QPoint(15, 0));
    EXPECT_EQ(screen->currentIndex(), 24);
    EXPECT_EQ(top(), screen);

    // A swipe that begins on a distance does not choose it: the current choice goes on.
    button(screen, 23)->click();
    QTest::mousePress(from, Qt::LeftButton, {}, right);
    QTest::mouseRelease(from, Qt::LeftButton, {}, right - QPoint(120, 0));
    EXPECT_EQ(screen->currentIndex(), 23);
    EXPECT_FALSE(from->isDown());
    ASSERT_NE(combineOnTop(), nullptr);
    EXPECT_EQ(combineOnTop()->Level_Length(), QJsonValue(1500));
}

TEST_F(ChooseMeterTest, BackReturnsToTheMenu)
{
    ChooseMeterViewController *screen = open(userWith(0));
    const int before = stack()->screens().size();
    screen->findChild<QAbstractButton *>("backBtn")->click();
    EXPECT_EQ(stack()->screens().size(), before - 1);
}

TEST_F(ChooseMeterTest, Screenshot)
{
    fillSchoolRules(services->schoolRun());
    ChooseMeterViewController *screen = open(userWith(3000, 1));
    button(screen, 24)->click();
    EXPECT_FALSE(saveScreenshot(window.get(), "run_choose_meter").isEmpty());
}

} // namespace
