/*
 * Exercises the settings screen, opened from a SettingsMenu, through its row list, its buttons and
 * the alerts its model raises. The fixture helpers open the screen and wait for its four rows,
 * fetch a row's cell, and tap a row by clicking the list's viewport at that cell's centre. The
 * tests check that the row texts match the model, that the pressed background and the tap behave
 * together, and that the music answer is shown on its row. They also check the push to the offline
 * maps, the feedback button's press animation, and that a confirmed log-out leaves only the login
 * screen.
 */
#include "account/ConfigViewController.h"

#include "model/OfflineCityMaps.h"
#include "model/SettingsMenu.h"
#include "platform/ui/Animations.h"
#include "platform/ui/RowList.h"
#include "platform/ui/Scale.h"
#include "session/LoginViewController.h"
#include "session/TokenManage.h"
#include "support/ScreenFixture.h"
#include "support/Screenshot.h"
#include "support/ShownFeedback.h"
#include "util/ConfigTableViewCell.h"

#include <QAbstractAnimation>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cmath>

using platform::Alert;

// The settings from the storyboard: the rows as the model gives them, the music question answered through
// the alert and shown on its row, the maps row pushing the offline city maps, and back.
class ConfigViewControllerTest : public ScreenFixture
{
protected:
    // Returns null when opening fails and skips the wait; otherwise it waits until the list holds
    // its four rows.
    ConfigViewController *openSettings()
    {
        auto *screen = open<ConfigViewController>(SettingsMenu());
        if (screen)
            waitUntil([&] { return screen->tableView()->count() == 4; });
        return screen;
    }
    static ConfigTableViewCell *cell(ConfigViewController *screen, int row)
    {
        // value() gives null for a row past the end rather than failing on the index.
        return screen->tableView()->rows<ConfigTableViewCell>().value(row);
    }
    static void tapRow(ConfigViewController *screen, int row)
    {
        QWidget *target = cell(screen, row);
        // The list takes clicks on its viewport, so the cell's centre is mapped into viewport
        // coordinates before clicking there.
        QTest::mouseClick(screen->tableView()->viewport(), Qt::LeftButton, {},
                          target->mapTo(screen->tableView()->viewport(), target->rect().center()));
    }
};

TEST_F(ConfigViewControllerTest, RowsShowTheModelAndAnswerTheirTaps)
{
    ConfigViewController *screen = openSettings();
    ASSERT_TRUE(screen);
    FeedbackRecorder told(&screen->model());
    ASSERT_EQ(screen->tableView()->count(), 4);
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        // Each cell's title and value come from the model's rowTitles and rowValue for the same
        // index.
        EXPECT_EQ(cell(screen, row)->label()->text(), screen->model().rowTitles().at(row));
        EXPECT_EQ(cell(screen, row)->switchTitleLabel()->text(), screen->model().rowValue(row));
    }
    // Row 0 is the music row, as the tap on MusicRow below redraws cell 0.
    EXPECT_EQ(cell(screen, 0)->switchTitleLabel()->text(), "关");
    saveScreenshot(window.get(), "settings");

    // A row held down shows its pressed background, and lets it go with the finger.
    QWidget *viewport = screen->tableView()->viewport();
    const QPoint onRow = cell(screen, 1)->mapTo(viewport, cell(screen, 1)->rect().center());
    auto *pressedBackground = cell(screen, 1)->findChild<QWidget *>("selectedBackgroundView");
    // The press alone shows the background, and the release hides it again.
    QTest::mousePress(viewport, Qt::LeftButton, {}, onRow);
    EXPECT_TRUE(pressedBackground->isVisible());
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, onRow);
    EXPECT_FALSE(pressedBackground->isVisible());
    // Row 1 is the row whose tap raises the not-yet-available alert, so the release also counts as
    // a tap.
    Alert *unavailable = shownAlert();
    ASSERT_TRUE(unavailable) << "the press was also the row's tap";
    // Compares the shown alert with the prompt the recorder captured from the model.
    expectShown(unavailable, told);
    unavailable->tapButton(0);

    tapRow(screen, ConfigModel::MusicRow);
    Alert *music = shownAlert();
    ASSERT_TRUE(music);
    expectShown(music, told);
    // Button 1 is the second of the question's two titles, so the music row switches to its on
    // value.
    music->tapButton(1);
    EXPECT_EQ(cell(screen, 0)->switchTitleLabel()->text(), "开");

    ASSERT_TRUE(waitUntil([] { return Alert::visibleAlerts().isEmpty(); }));
    // A plain screen is registered for OfflineCityMaps so the maps row has something to push.
    services->storyboard().registerScreen<OfflineCityMaps>(
        [](const OfflineCityMaps &) { return new platform::Screen; });
    tapRow(screen, ConfigModel::OfflineMapsRow);
    ASSERT_TRUE(settled());
    EXPECT_EQ(top()->storyboardIdentifier(), OfflineCityMaps::screenIdentifier);
    // Pops without animation, then waits for the stack to settle back on the settings screen.
    stack()->pop(false);
    ASSERT_TRUE(settled());

    ASSERT_EQ(top(), screen);
    screen->backBtnClick();
    ASSERT_TRUE(settled());
    EXPECT_NE(top(), screen);
}

// The feedback button shrinks around its centre and grows back; taps during a press end where it rested.
TEST_F(ConfigViewControllerTest, TheFeedbackButtonPressReturnsToItsPlace)
{
    ConfigViewController *screen = openSettings();
    ASSERT_TRUE(screen);
    QPushButton *button = screen->feedbackButton();
    const QRect rest = button->geometry();
    // At rest the button has the 141×44 design size passed through Scale.
    EXPECT_EQ(rest.size(), platform::Scale::rect(0, 0, 141, 44).size());

    QTest::mouseClick(button, Qt::LeftButton);
    QList<QAbstractAnimation *> presses = platform::Animations::animationsOf(button);
    ASSERT_EQ(presses.size(), 1);
    // Halfway through the press the size is the scaled 130×40. The centre stays within one pixel
    // of where it was, which allows for rounding in the shrink.
    presses[0]->setCurrentTime(presses[0]->totalDuration() / 2);
    EXPECT_EQ(button->geometry().size(), platform::Scale::rect(0, 0, 130, 40).size());
    EXPECT_LE(std::abs(button->geometry().center().x() - rest.center().x()), 1);
    EXPECT_LE(std::abs(button->geometry().center().y() - rest.center().y()), 1);

    // Two more clicks while the first press may still be running; after every animation is
    // finished the geometry must equal the resting rect exactly, with no drift.
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    platform::Animations::finishAll(button);
    EXPECT_EQ(button->geometry(), rest);
}

// "确定" on the log-out question puts a fresh login screen at the window's root, with no credential left.
TEST_F(ConfigViewControllerTest, LogOutMakesTheLoginScreenTheRoot)
{
    ConfigViewController *screen = openSettings();
    ASSERT_TRUE(screen);
    FeedbackRecorder told(&screen->model());
    QTest::mouseClick(screen->logOutButton(), Qt::LeftButton);
    Alert *question = shownAlert();
    ASSERT_TRUE(question);
    expectShown(question, told);
    // Button 0 cancels, so the settings screen stays on top.
    question->tapButton(0);
    ASSERT_TRUE(waitUntil([] { return Alert::visibleAlerts().isEmpty(); }));
    EXPECT_EQ(top(), screen);

    QTest::mouseClick(screen->logOutButton(), Qt::LeftButton);
    question = shownAlert();
    ASSERT_TRUE(question);
    question->tapButton(1);
    ASSERT_TRUE(
        waitUntil([&] { return qobject_cast<LoginViewController *>(window->rootScreen()) != nullptr; }));
    // The login screen replaces the whole stack rather than being pushed onto it.
    EXPECT_EQ(stack()->screens().size(), 1);
    EXPECT_TRUE(services->session().getToken().isUndefined());
}
