/*
 * Tests the model behind the distance chooser. Tags 21 to 28 select distances and tag 29 selects
 * the school run. The user's best distance sets the highest choosable tag, which is also the one
 * chosen at load. handOn emits openFriendsPower with the chosen length and the catalogue of the
 * setup it was given. The user's school mode decides whether tag 29 is shown and offered, and
 * choosing an offered tag 29 emits openRun. The fixture's make resets the recorded signals, sets
 * the user, and builds a new model connected to those records.
 */
#include "run/ChooseMeterModel.h"

#include "RunSetupValues.h"
#include "services/SchoolRun.h"
#include "session/PlayerState.h"
#include "support/ModelFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

// A model over fresh services on a fake server, with every place it sent the player to recorded.
class ChooseMeterModelTest : public ModelFixture<ChooseMeterModel>
{
protected:
    ChooseMeterModel &make(UserRef user)
    {
        // Clearing the lists keeps each looped case to its own signals, since the fixture is
        // shared across cases.
        runs.clear();
        handedOn.clear();
        choices.clear();
        services->playerState().setUser(std::move(user));
        // One catalogue entry, which handOn must pass on unchanged.
        setup = {.catalogue = {{{"+1000", "10", "golds.png"}}}};
        makeModel(setup, services->schoolRun(), services->playerState());
        QObject::connect(model.get(), &ChooseMeterModel::openRun,
                         [this](const RunStart &start) { runs.append(start); });
        QObject::connect(model.get(), &ChooseMeterModel::openFriendsPower,
                         [this](const CombinePowerSetup &next) { handedOn.append(next); });
        QObject::connect(model.get(), &ChooseMeterModel::choiceChanged,
                         [this](int tag) { choices.append(tag); });
        return *model;
    }

    RunSetup setup;
    QList<RunStart> runs;
    // Each setup that handOn sent on, in order.
    QList<CombinePowerSetup> handedOn;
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
        {.name = "new player", .best = QJsonValue(0), .highestTag = 21, .chosenMetres = 800, .earned = false},
        {.name = "800", .best = QJsonValue(800), .highestTag = 22, .chosenMetres = 1000, .earned = true},
        {.name = "1500", .best = QJsonValue(1500), .highestTag = 24, .chosenMetres = 3000, .earned = true},
        {.name = "3000", .best = QJsonValue(3000), .highestTag = 25, .chosenMetres = 5000, .earned = true},
        {.name = "10000", .best = QJsonValue(10000), .highestTag = 28, .chosenMetres = 20000, .earned = true},
        {.name = "20000, beyond the table",
         .best = QJsonValue(20000),
         .highestTag = 28,
         .chosenMetres = 20000,
         .earned = true},
        {.name = "2000, between entries",
         .best = QJsonValue(2000),
         .highestTag = 24,
         .chosenMetres = 3000,
         .earned = true},
        {.name = "500, below the first step",
         .best = QJsonValue(500),
         .highestTag = 21,
         .chosenMetres = 800,
         .earned = false},
        {.name = "negative", .best = QJsonValue(-5), .highestTag = 21, .chosenMetres = 800, .earned = false},
        {.name = "as text",
         .best = QJsonValue("7500"),
         .highestTag = 27,
         .chosenMetres = 10000,
         .earned = true},
        {.name = "no user", .best = std::nullopt, .highestTag = 21, .chosenMetres = 800, .earned = false},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        // Cases without a best distance set no user at all.
        ChooseMeterModel &choice = make(test.best ? userWith(*test.best) : nullptr);
        EXPECT_EQ(choice.highestChoosableTag(), test.highestTag);
        // The loaded choice is the highest choosable tag. For example, a best of 2000 passes 1500
        // (tag 23) but not 3000 (tag 24), so tag 24 is both the highest and the chosen one.
        EXPECT_EQ(choice.currentIndex(), test.highestTag);
        EXPECT_EQ(choice.chosenMeter(), test.chosenMetres);
        EXPECT_EQ(choice.distancesEarned(), test.earned);

        choice.handOn();
        ASSERT_EQ(handedOn.size(), 1);
        EXPECT_EQ(handedOn.first().levelLength, test.chosenMetres);

        // Each tag up to the highest is choosable and choosing it moves the index. Choosing a
        // higher tag leaves the index where it was.
        for (int tag = 21; tag <= 28; ++tag) {
            const bool choosable = tag <= test.highestTag;
            EXPECT_EQ(choice.isChoosable(tag), choosable) << "tag " << tag;
            choice.choose(tag);
            EXPECT_EQ(choice.currentIndex() == tag, choosable) << "tag " << tag;
        }
        EXPECT_FALSE(choice.isChoosable(20));
        // Plain distances never start a run, only the school run does.
        EXPECT_TRUE(runs.isEmpty());
    }
}

TEST_F(ChooseMeterModelTest, TheChosenDistanceGoesOnWithTheSetUpReceived)
{
    ChooseMeterModel &choice = make(userWith(3000));
    choice.choose(23);
    // choiceChanged fires with the new tag, and the refused choice below adds nothing to it.
    EXPECT_EQ(choices, QList<int>({23}));
    EXPECT_EQ(choice.chosenMeter(), 1500);

    choice.handOn();
    ASSERT_EQ(handedOn.size(), 1);
    const CombinePowerSetup &next = handedOn.first();
    EXPECT_EQ(next.levelLength, 1500);
    EXPECT_EQ(next.catalogue, setup.catalogue);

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
    // Only the mode is set, and runs are compared against this value as a whole.
    const RunStart schoolRun{.mode = GameMode::School};
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        // The school rules live in the shared services, so each case fills or clears them
        // explicitly instead of inheriting the previous case's rules.
        if (test.rulesFilled)
            fillSchoolRules(services->schoolRun());
        else
            for (auto setter : {&SchoolRun::setSex, &SchoolRun::setMinSpeed, &SchoolRun::setMaxSpeed,
                                &SchoolRun::setLengths})
                (services->schoolRun().*setter)(QJsonValue());
        ChooseMeterModel &choice = make(test.schoolMode ? userWith(3000, *test.schoolMode) : nullptr);
        EXPECT_EQ(choice.schoolRunShown(), test.shown);
        EXPECT_EQ(choice.schoolRunOffered(), test.offered);
        // Tag 29 is choosable exactly when the school run is offered, and "unknown mode" shows it
        // without offering it.
        EXPECT_EQ(choice.isChoosable(29), test.offered);
        if (test.offered) {
            EXPECT_EQ(choice.sexText(), test.sex);
            // Rules that were never filled leave empty gaps in the fixed text, as the third case
            // shows.
            EXPECT_EQ(choice.speedAndDistanceText(), test.speedAndDistance);
        }

        // The loaded index is kept to check that a refused school run leaves the selection where
        // it was.
        const int loaded = choice.currentIndex();
        // Choosing 29 twice shows that every tap starts a run, not only the first.
        choice.choose(29);
        choice.choose(29);
        const QList<RunStart> started =
            test.offered ? QList<RunStart>{schoolRun, schoolRun} : QList<RunStart>{};
        EXPECT_EQ(runs, started);
        EXPECT_EQ(choice.currentIndex(), test.offered ? 29 : loaded);
        if (test.offered) {
            // While the school run is chosen, no distance is selected.
            EXPECT_EQ(choice.chosenMeter(), 0);
        }
    }
}

TEST_F(ChooseMeterModelTest, AfterTheSchoolRunNoDistanceGoesOn)
{
    fillSchoolRules(services->schoolRun());
    ChooseMeterModel &choice = make(userWith(3000, 1));
    choice.choose(29);
    // With the school run chosen, handOn emits nothing.
    choice.handOn();
    EXPECT_TRUE(handedOn.isEmpty());

    // Choosing a distance again makes handOn work, here with tag 22 at 1000 m.
    choice.choose(22);
    choice.handOn();
    ASSERT_EQ(handedOn.size(), 1);
    EXPECT_EQ(handedOn.first().levelLength, 1000);
}

} // namespace
