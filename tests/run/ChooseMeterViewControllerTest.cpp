/*
 * Tests the distance-choice screen through the shared run set-up fixture. Each case opens the
 * screen for a player with a given best score and school mode, then drives its meter buttons, next
 * button, swipe gesture and back button and checks the navigation stack, the selected button and
 * the model. Helpers find buttons by view tag and labels and buttons by object name, so the screen
 * must keep those tags and names. Loops that open the screen once per case pop it again
 * afterwards, so every case opens over the same stack.
 */
#include "run/ChooseMeterViewController.h"

#include "RunSetupFixture.h"
#include "RunSetupValues.h"
#include "model/RunSetup.h"
#include "platform/ui/ViewTag.h"
#include "run/CombinePowerViewController.h"
#include "run/DistanceTable.h"
#include "run/MeterButton.h"
#include "services/SchoolRun.h"
#include "session/PlayerState.h"
#include "support/Screenshot.h"

#include <QLabel>
#include <QTest>
#include <optional>

namespace {

// Background image names a distance button may show: the shining one for an earned, choosable
// distance, the plain one otherwise.
const QString shining = "distance_bg_btn.png";
const QString plain = "distance_gray_btn.png";

class ChooseMeterTest : public RunSetupFixture
{
protected:
    // The user is set on the shared player state before the screen is made, so the screen is built
    // for that player; the set-up carries a one-item shop catalogue.
    ChooseMeterViewController *open(UserRef user)
    {
        services->playerState().setUser(std::move(user));
        return RunSetupFixture::open<ChooseMeterViewController>(
            RunSetup{.catalogue = {{{"+1000", "10", "golds.png"}}}});
    }
    static MeterButton *button(ChooseMeterViewController *screen, int tag)
    {
        // qobject_cast gives null when the view with that tag is not a MeterButton.
        return qobject_cast<MeterButton *>(platform::viewWithTag(screen, tag));
    }
    static QString label(ChooseMeterViewController *screen, const char *name)
    {
        return screen->findChild<QLabel *>(name)->text();
    }
    // Scans every button and keeps the tag of the last selected one; it stays empty when none is
    // selected, so comparing it with a tag also fails when nothing is selected.
    static std::optional<int> selectedTag(ChooseMeterViewController *screen)
    {
        std::optional<int> selected;
        for (MeterButton *each : screen->buttons())
            if (each->isSelected())
                selected = platform::tag(each);
        return selected;
    }
    // Null when the top screen is not the combine-power screen, which lets a test check both that
    // a push happened and what was pushed.
    CombinePowerViewController *combineOnTop() const
    {
        return qobject_cast<CombinePowerViewController *>(top());
    }
};

TEST_F(ChooseMeterTest, ButtonsCarryTheDistanceTableInTagOrder)
{
    ChooseMeterViewController *screen = open(userWith(0));
    const QList<DistanceTable::Row> &table = DistanceTable::rows();
    // One button per distance-table row, plus the school-run button at the end.
    ASSERT_EQ(screen->buttons().size(), table.size() + 1) << "the distances and the school run";
    for (int position = 0; position < screen->buttons().size(); ++position) {
        SCOPED_TRACE(position);
        MeterButton *each = screen->buttons().at(position);
        // Tags run on from firstTag without gaps, so the button at position 3 must carry firstTag
        // + 3, and the table rows must be in the same tag order.
        EXPECT_EQ(platform::tag(each), DistanceTable::firstTag + position);
        const QStringList texts{each->meter(), each->score(), each->coin()};
        if (position < table.size()) {
            const DistanceTable::Row &row = table.at(position);
            EXPECT_EQ(platform::tag(each), row.tag);
            EXPECT_EQ(texts, QStringList({row.meter, row.score, row.coin}));
        } else {
            EXPECT_EQ(platform::tag(each), DistanceTable::schoolTag);
            // The school-run button shows no meter, score or coin text.
            EXPECT_EQ(texts, QStringList({"", "", ""}));
        }
    }
}

// The badges show what the model opens: earned distances shine, the choice looks selected, and a tap moves
// the choice only onto a distance the model lets the player choose.
TEST_F(ChooseMeterTest, BadgesShowTheChoosableDistancesAndTheChoice)
{
    // best is the player's best score, highestTag the highest distance it opens, and shines
    // whether the choosable badges shine.
    struct Case
    {
        qint64 best;
        int highestTag;
        bool shines;
    };
    // With best 3000, tags 21 to 25 are choosable and shine, and taps on 26 to 28 leave the choice
    // where it was; with best 0 only 21 is choosable and it stays plain.
    for (const Case &test : {Case{0, 21, false}, Case{3000, 25, true}, Case{20000, 28, true}}) {
        SCOPED_TRACE(test.best);
        ChooseMeterViewController *screen = open(userWith(test.best));
        // The selection starts on the highest choosable distance.
        EXPECT_EQ(selectedTag(screen), test.highestTag);
        for (int tag = 21; tag <= 28; ++tag) {
            const bool choosable = tag <= test.highestTag;
            EXPECT_EQ(button(screen, tag)->backgroundImageName(), choosable && test.shines ? shining : plain)
                << "tag " << tag;
            // Tags are clicked from low to high, so each choosable tap moves the choice up and an
            // unchoosable one must leave it on the last choosable tag.
            button(screen, tag)->click();
            EXPECT_EQ(selectedTag(screen) == tag, choosable) << "tag " << tag;
            // The model's current index is the tag itself, not a position in the list.
            EXPECT_EQ(screen->model().currentIndex() == tag, choosable) << "tag " << tag;
        }
        // Popped without animation so the next case opens on the same stack.
        stack()->pop(false);
    }
}

// The panel shows the model's rule texts where the school run is offered, its placeholders where the button
// shows but does nothing, and hides with the button for a player of no school.
TEST_F(ChooseMeterTest, SchoolPanelShowsTheRulesOrHides)
{
    // The school rules are filled before any screen opens, so mode 1 has rule texts to show.
    fillSchoolRules(services->schoolRun());
    struct Case
    {
        int schoolMode;
        bool shown;
        bool rulesShown;
    };
    // Mode 1 offers the run with its rules, mode 0 hides the button and the panel, and mode 2
    // shows both but keeps the placeholder labels.
    const QList<Case> cases{
        {.schoolMode = 1, .shown = true, .rulesShown = true},
        {.schoolMode = 0, .shown = false, .rulesShown = false},
        {.schoolMode = 2, .shown = true, .rulesShown = false},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.schoolMode);
        ChooseMeterViewController *screen = open(userWith(3000, test.schoolMode));
        const ChooseMeterModel &model = screen->model();
        EXPECT_EQ(button(screen, DistanceTable::schoolTag)->isVisible(), test.shown);
        EXPECT_EQ(screen->findChild<QWidget *>("schoolRunView")->isVisible(), test.shown);
        EXPECT_EQ(label(screen, "sexLabel"), test.rulesShown ? model.sexText() : "性别:");
        EXPECT_EQ(label(screen, "speedAnddistanceLabel"),
                  test.rulesShown ? model.speedAndDistanceText() : "速度要求:");
        stack()->pop(false);
    }
}

TEST_F(ChooseMeterTest, SchoolRunPushesTheRunScreenOnce)
{
    fillSchoolRules(services->schoolRun());
    ChooseMeterViewController *screen = open(userWith(3000, 1));
    // Counted before the two taps, so the later check proves exactly one push.
    const int before = stack()->screens().size();
    button(screen, 29)->click();
    button(screen, 29)->click(); // a double tap pushes once
    ASSERT_EQ(runStarts.size(), 1);
    // A school run start carries only the mode.
    EXPECT_EQ(runStarts.first(), RunStart{.mode = GameMode::School});
    EXPECT_EQ(stack()->screens().size(), before + 1);
    EXPECT_EQ(selectedTag(screen), 29);

    // Back from the school run, the school choice is still current and hands no distance on.
    stack()->pop(false);
    // With the school button still selected, neither the swipe nor the next button pushes
    // anything.
    screen->swipeGesture();
    screen->findChild<QAbstractButton *>("nextBtn")->click();
    EXPECT_EQ(top(), screen);

    // The friend's power screen is made only with a set-up: the bare segue opens nothing.
    screen->performSegue(ChooseMeterViewController::friendsPowerSegue);
    EXPECT_EQ(top(), screen);

    // Uncovered again, the next tap starts another run.
    button(screen, 29)->click();
    EXPECT_EQ(runStarts.size(), 2);
}

TEST_F(ChooseMeterTest, WithoutARunScreenTheSchoolRunIsIgnored)
{
    // Registering a null factory for the run screen's id leaves the storyboard unable to make it;
    // the tap must still select the school button but push nothing.
    services->storyboard().registerScreen(RunStart::screenIdentifier, nullptr);
    fillSchoolRules(services->schoolRun());
    ChooseMeterViewController *screen = open(userWith(0, 1));
    button(screen, 29)->click();
    EXPECT_EQ(top(), screen);
    EXPECT_EQ(selectedTag(screen), 29);
}

TEST_F(ChooseMeterTest, NextButtonAndSwipeHandTheChoiceOnOnce)
{
    // Each way is done twice to prove that a repeated gesture pushes only one screen.
    for (const char *way : {"next button", "swipe"}) {
        SCOPED_TRACE(way);
        ChooseMeterViewController *screen = open(userWith(3000));
        // With best 3000, tag 23 is choosable; the next screen must receive its length, 1500
        // metres.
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
        EXPECT_EQ(combine->levelLength(), 1500);
        // The combine screen receives this screen's big array unchanged.
        EXPECT_EQ(combine->bigArray(), screen->bigArray());
        stack()->popToRoot(false);
    }
}

TEST_F(ChooseMeterTest, DraggingLeftSwipesAndAShortDragTaps)
{
    ChooseMeterViewController *screen = open(userWith(3000));
    MeterButton *from = button(screen, 24);
    // Press point 5 pixels in from the button's right edge, halfway down, so a leftward drag stays
    // over the button.
    const QPoint right(from->width() - 5, from->height() / 2);

    QTest::mousePress(from, Qt::LeftButton, {}, right);
    // A 15-pixel leftward drag counts as a tap and selects 24; the 120-pixel drag below counts as
    // a swipe.
    QTest::mouseRelease(from, Qt::LeftButton, {}, right - QPoint(15, 0));
    EXPECT_EQ(selectedTag(screen), 24);
    EXPECT_EQ(top(), screen);

    // A swipe that begins on a distance does not choose it: the current choice goes on.
    button(screen, 23)->click();
    QTest::mousePress(from, Qt::LeftButton, {}, right);
    QTest::mouseRelease(from, Qt::LeftButton, {}, right - QPoint(120, 0));
    EXPECT_EQ(selectedTag(screen), 23);
    // After a swipe the button must not stay pressed.
    EXPECT_FALSE(from->isDown());
    ASSERT_NE(combineOnTop(), nullptr);
    EXPECT_EQ(combineOnTop()->levelLength(), 1500);
}

TEST_F(ChooseMeterTest, BackReturnsToTheMenu)
{
    ChooseMeterViewController *screen = open(userWith(0));
    const int before = stack()->screens().size();
    screen->findChild<QAbstractButton *>("backBtn")->click();
    // Back pops exactly this screen.
    EXPECT_EQ(stack()->screens().size(), before - 1);
}

TEST_F(ChooseMeterTest, Screenshot)
{
    fillSchoolRules(services->schoolRun());
    ChooseMeterViewController *screen = open(userWith(3000, 1));
    button(screen, 24)->click();
    // Shot taken with the school rules shown and tag 24 selected; only a non-empty result is
    // checked.
    EXPECT_FALSE(saveScreenshot(window.get(), "run_choose_meter").isEmpty());
}

} // namespace
