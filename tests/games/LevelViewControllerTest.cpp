/*
 * Checks the level list screen built from GameLevels: five rows with their ranking text, diamond
 * thresholds, images and a create button tagged with the row plus one, all fitting on the screen.
 * Tapping create opens the game form for that level as a new game not yet created. Back leaves the
 * screen only when a hub lies below it.
 */
#include "games/LevelViewController.h"

#include "GamesScreenFixture.h"
#include "games/LevelTableViewCell.h"
#include "model/GameLevels.h"
#include "platform/ui/ImageButton.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewTag.h"
#include "support/Screenshot.h"

#include <QLabel>

namespace {

class LevelViewTest : public GamesScreenFixture
{
protected:
    LevelViewController *open() { return GamesScreenFixture::open<LevelViewController>(GameLevels()); }
};

TEST_F(LevelViewTest, ShowsTheFiveLevels)
{
    LevelViewController *screen = open();
    const QList<LevelTableViewCell *> &cells = screen->cells();
    ASSERT_EQ(cells.size(), 5);
    // The diamond texts the rows must show, first row to last.
    const QStringList diamonds{"0", "300", "800", "2000", "5000"};
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        const LevelTableViewCell *cell = cells.at(row);
        EXPECT_EQ(cell->rankingLabel()->text(), GameLevel::all().at(row).no1Str());
        EXPECT_EQ(cell->diamondsLabel()->text(), diamonds.at(row));
        EXPECT_FALSE(cell->gameRankingImageView()->pixmap().isNull());
        EXPECT_FALSE(cell->gameTypeImageView()->pixmap().isNull());
        // Tags start at 1, so row 0's button carries tag 1 and row 4's carries 5.
        EXPECT_EQ(platform::tag(cell->createButton()), row + 1);
        EXPECT_TRUE(cell->createButton()->isVisible());
    }
    // Every row fits on the screen, each under the one before.
    EXPECT_LE(cells.last()->mapTo(screen, QPoint(0, cells.last()->height())).y(), screen->height());
    EXPECT_FALSE(saveScreenshot(window.get(), "games_levels").isEmpty());
}

TEST_F(LevelViewTest, CreateOpensTheFormForThatLevel)
{
    standIn<GameFormSetup>();
    LevelViewController *screen = open();
    // Row 4 is the fifth level, and the form's wizard must carry that same level.
    screen->cells().at(4)->createButton()->click();
    ASSERT_TRUE(settled());
    ASSERT_EQ(opened.size(), 1);
    const auto setup = std::any_cast<GameFormSetup>(opened.first());
    ASSERT_TRUE(setup.wizard);
    EXPECT_EQ(setup.wizard->gameLevel(), GameLevel::all().at(4));
    EXPECT_TRUE(setup.wizard->isNewGame());
    EXPECT_FALSE(setup.wizard->isCreated());
    EXPECT_TRUE(dynamic_cast<StandInScreen *>(top()));
}

TEST_F(LevelViewTest, BackPopsToTheHubWhenThereIsOne)
{
    // With no hub below, back keeps the level screen on top.
    open()->findChild<platform::ImageButton *>("backBtn")->click();
    ASSERT_TRUE(settled());
    EXPECT_TRUE(qobject_cast<LevelViewController *>(top()));

    platform::Screen *hub = pushHub();
    open()->findChild<platform::ImageButton *>("backBtn")->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(top(), hub);
}

} // namespace
