#include "run/ChooseMeterModel.h"

#include "RunSetupValues.h"
#include "services/SchoolRun.h"
#include "session/PlayerState.h"
#include "support/TestServices.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

// A model over fresh services, with every place it sent the player to recorded.
class ChooseMeterModelTest : public ::testing::Test
{
protected:
    ChooseMeterModel &make(UserRef user)
    {
        runs.clear();
        handedOn.clear();
        choices.clear();
        services->playerState().setUser(std::move(user));
        setup = {.catalogue = {{{"+1000"}, {"10"}, {"golds.png"}}}};
        model = std::make_unique<ChooseMeterModel>(setup, services->schoolRun(), services->playerState());
        QObject::connect(model.get(), &ChooseMeterModel::openRun,
                         [this](const RunStart &start) { runs.append(start); });
        QObject::connect(model.get(), &ChooseMeterModel::openFriendsPower,
                         [this](const RunSetup &next) { handedOn.append(next); });
        QObject::connect(model.get(), &ChooseMeterModel::choiceChanged,
                         [this](int tag) { choices.append(tag); });
        return *model;
    }

    TestServices services;
    RunSetup setup;
    std::unique_ptr<ChooseMeterModel> model;
    QList<RunStart> runs;
    QList<RunSetup> handedOn;
    QList<int> choices;
};

// Which distances a best distance lets the player choose, which one is chosen at load, and what goes on to
// the friend's power screen. Values off the table fall back to the entry below them, so nothing hands on 0.
TEST_F(ChooseMeterModelTest, BestDistanceDecidesTheChoices)
{
    struct Case
    {
        const char *name;
        std::optional<QJsonValue> best; // none: no User at all
        int highestTag;
        int chosenMetres;
        bool earned;
    };
    const QList<Case> cases{
        {"new player", QJsonValue(0), 21, 800, false},
        {"800", QJsonValue(800), 22, 1000, true},
        {"1500", QJsonValue(1500), 24, 3000, true},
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
        ChooseMeterModel &choice = make(test.best ? userWith(*test.best) : nullptr);
        EXPECT_EQ(choice.highestChoosableTag(), test.highestTag);
        EXPECT_EQ(choice.currentIndex(), test.highestTag);
        EXPECT_EQ(choice.chosenMeter(), test.chosenMetres);
        EXPECT_EQ(choice.distancesEarned(), test.earned);

        choice.handOn();
        ASSERT_EQ(handedOn.size(), 1);
        EXPECT_EQ(handedOn.first().levelLength, test.chosenMetres);

        for (int tag = 21; tag <= 28; ++tag) {
            const bool choosable = tag <= test.highestTag;
            EXPECT_EQ(choice.isChoosable(tag), choosable) << "tag " << tag;
            choice.choose(tag);
            EXPECT_EQ(choice.currentIndex() == tag, choosable) << "tag " << tag;
        }
        EXPECT_FALSE(choice.isChoosable(20));
        EXPECT_TRUE(runs.isEmpty());
    }
}

TEST_F(ChooseMeterModelTest, TheChosenDistanceGoesOnWithTheSetUpReceived)
{
    ChooseMeterModel &choice = make(userWith(3000));
    choice.choose(23);
    EXPECT_EQ(choices, QList<int>({23}));
    EXPECT_EQ(choice.chosenMeter(), 1500);

    choice.handOn();
    ASSERT_EQ(handedOn.size(), 1);
    const RunSetup &next = handedOn.first();
    EXPECT_EQ(next.levelLength, 1500);
    EXPECT_EQ(next.catalogue, setup.catalogue);
    // The set-up the model holds keeps no distance of its own.
    EXPECT_EQ(choice.setup().levelLength, 0);

    // A locked distance is no choice.
    choice.choose(26);
    EXPECT_EQ(choice.currentIndex(), 23);
    EXPECT_EQ(choices, QList<int>({23}));
}

// The school-run button by school mode: hidden, offered with the rules, or shown and doing nothing. Each tap
// of an offered school run starts one run of 2000 m, whatever the rules' distance.
TEST_F(ChooseMeterModelTest, SchoolModeDecidesTheSchoolRun)
{
    struct Case
    {
        const char *name;
        std::optional<QJsonValue> schoolMode; // none: no User at all
        bool rulesFilled;
        bool shown;
        bool offered;
        QString sex;
        QString speedAndDistance;
    };
    const QList<Case> cases{
        {"school", QJsonValue(1), true, true, true, "性别:1", "速度要求:2.5~6m/s,路程:1600m"},
        {"school as text", QJsonValue("1"), true, true, true, "性别:1", "速度要求:2.5~6m/s,路程:1600m"},
        {"school, rules never filled", QJsonValue(1), false, true, true, "性别:", "速度要求:~m/s,路程:m"},
        {"no school", QJsonValue(0), true, false, false, {}, {}},
        {"no user", std::nullopt, true, false, false, {}, {}},
        {"unknown mode", QJsonValue(2), true, true, false, {}, {}},
    };
    const RunStart schoolRun{.mode = GameMode::School};
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        if (test.rulesFilled)
            fillSchoolRules(services->schoolRun());
        else
            for (auto setter : {&SchoolRun::setSex, &SchoolRun::setMinSpeed, &SchoolRun::setMaxSpeed,
                                &SchoolRun::setLengths})
                (services->schoolRun().*setter)(QJsonValue());
        ChooseMeterModel &choice = make(test.schoolMode ? userWith(3000, *test.schoolMode) : nullptr);
        EXPECT_EQ(choice.schoolRunShown(), test.shown);
        EXPECT_EQ(choice.schoolRunOffered(), test.offered);
        EXPECT_EQ(choice.isChoosable(29), test.offered);
        if (test.offered) {
            EXPECT_EQ(choice.sexText(), test.sex);
            EXPECT_EQ(choice.speedAndDistanceText(), test.speedAndDistance);
        }

        const int loaded = choice.currentIndex();
        choice.choose(29);
        choice.choose(29);
        const QList<RunStart> started =
            test.offered ? QList<RunStart>{schoolRun, schoolRun} : QList<RunStart>{};
        EXPECT_EQ(runs, started);
        EXPECT_EQ(choice.currentIndex(), test.offered ? 29 : loaded);
        if (test.offered) {
            EXPECT_EQ(choice.chosenMeter(), 0);
        }
    }
}

TEST_F(ChooseMeterModelTest, AfterTheSchoolRunNoDistanceGoesOn)
{
    fillSchoolRules(services->schoolRun());
    ChooseMeterModel &choice = make(userWith(3000, 1));
    choice.choose(29);
    choice.handOn();
    EXPECT_TRUE(handedOn.isEmpty());

    choice.choose(22);
    choice.handOn();
    ASSERT_EQ(handedOn.size(), 1);
    EXPECT_EQ(handedOn.first().levelLength, 1000);
}

} // namespace
