/*
 * Drives the together-run screen over the fake server: it opens for field 7, shows the model's
 * rows in its table, draws the run's share link as a QR code turned a quarter turn, and enables
 * start once a run exists. The fixture answers the points request with an empty list, each case
 * sets the creation reply, and the helpers find widgets by object name. The cases cover the shown
 * run, a failed creation and its retry alert, start and the return from the run screen, and the
 * back button.
 */
#include "games/JoinRunViewController.h"

#include "GamesScreenFixture.h"
#include "games/GameRoutes.h"
#include "platform/ui/ImageButton.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/RowList.h"
#include "support/Screenshot.h"
#include "support/ShownFeedback.h"
#include "util/ConfigTableViewCell.h"
#include "util/CreateQRCode.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <numbers>

namespace {

// A creation reply with a single field point, which the start test expects to reach the run screen
// as {22.5621, 113.9522}.
QJsonObject createdRunReply()
{
    return {{"Success", 1},
            {"Data", QJsonObject{{"CreateTime", "2026-12-15 08:30:00"},
                                 {"FieldName", "大沙河操场"},
                                 {"Types", 2},
                                 {"YPCounts", 3},
                                 {"YPID", 4021},
                                 {"Points", QJsonArray{QJsonObject{{"Lat", 22.5621}, {"Lng", 113.9522}}}}}}};
}

class JoinRunViewControllerTest : public GamesScreenFixture
{
protected:
    void SetUp() override
    {
        GamesScreenFixture::SetUp();
        // The * in place of the token lets the points request match whatever token the session
        // holds.
        server.replyJson("GET", "/api/*/KX_Points/Get", QJsonObject{{"Success", 1}, {"Data", QJsonArray{}}});
    }

    JoinRunViewController *openRun()
    {
        // Keeps the opened screen so the helpers below can search its children.
        return screen = open<JoinRunViewController>(TogetherRunSetup{.fieldID = "7"});
    }

    QStringList rowTexts() const
    {
        QStringList texts;
        // Reads each cell's label, so the table can be compared with the model's own rowTexts.
        for (ConfigTableViewCell *cell :
             screen->findChild<platform::RowList *>("tableView")->rows<ConfigTableViewCell>())
            texts.append(cell->label()->text());
        return texts;
    }
    platform::ImageView *qrImageView() const
    {
        return screen->findChild<platform::ImageView *>("qrImageView");
    }
    QPushButton *starteBtn() const { return screen->findChild<QPushButton *>("starteBtn"); }

    JoinRunViewController *screen = nullptr;
};

TEST_F(JoinRunViewControllerTest, ShowsTheCreatedRunAndItsTurnedQrCode)
{
    server.replyJson("GET", addTogetherRunRoute, createdRunReply());
    openRun();
    // Checked before the reply is awaited: the image view is turned by pi/2 from the moment the
    // screen opens.
    EXPECT_DOUBLE_EQ(qrImageView()->rotation(), std::numbers::pi / 2);
    ASSERT_TRUE(waitUntil([&] { return screen->model().canStart(); }));

    EXPECT_EQ(rowTexts(), screen->model().rowTexts());
    EXPECT_EQ(rowTexts(), (QStringList{"2026-12-15 08:30:00", "3人", "寻宝跑", "大沙河操场"}));
    // The shown pixmap must equal a code made afresh from the model's link, and both are converted
    // to RGB32 so a difference in format alone cannot fail the check.
    const QImage code = CreateQRCode().qrCodeImageWithString(screen->model().qrLink());
    EXPECT_EQ(qrImageView()->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
              code.convertToFormat(QImage::Format_RGB32));
    EXPECT_TRUE(starteBtn()->isEnabled());
    EXPECT_FALSE(saveScreenshot(window.get(), "games_together_run_qr").isEmpty());
}

// A creation without a run leaves no dead end: the alert offers "重试", which shows the run and enables
// start.
TEST_F(JoinRunViewControllerTest, WithoutARunStartIsDisabledUntilARetryMakesOne)
{
    // A success without Data makes no run, leaving the empty rows and start disabled.
    server.replyJson("GET", addTogetherRunRoute, R"({"Success": 1})");
    openRun();
    FeedbackRecorder told(&screen->model());
    EXPECT_EQ(rowTexts(), (QStringList{"", "0人", "自由模式", ""}));
    EXPECT_FALSE(starteBtn()->isEnabled());
    platform::Alert *failed = shownAlert();
    ASSERT_TRUE(failed);
    expectShown(failed, told);
    EXPECT_TRUE(qrImageView()->pixmap().isNull());
    EXPECT_FALSE(starteBtn()->isEnabled());
    EXPECT_FALSE(saveScreenshot(window.get(), "games_together_run_failed").isEmpty());

    server.replyJson("GET", addTogetherRunRoute, createdRunReply());
    // The good reply is already set, so tapping button 1, the retry, creates the run.
    failed->tapButton(1);
    ASSERT_TRUE(waitUntil([&] { return screen->model().canStart(); }));
    EXPECT_EQ(rowTexts(), (QStringList{"2026-12-15 08:30:00", "3人", "寻宝跑", "大沙河操场"}));
    EXPECT_FALSE(qrImageView()->pixmap().isNull());
    EXPECT_TRUE(starteBtn()->isEnabled());
}

TEST_F(JoinRunViewControllerTest, StartOpensTheRunScreenAndTheRunStaysOnReturn)
{
    server.replyJson("GET", addTogetherRunRoute, createdRunReply());
    openRun();
    ASSERT_TRUE(waitUntil([&] { return starteBtn()->isEnabled(); }));
    const QPixmap shownCode = qrImageView()->pixmap();

    starteBtn()->click();
    starteBtn()->click(); // a second tap while the run screen slides in opens nothing more
    ASSERT_TRUE(settled());
    ASSERT_EQ(runStarts.size(), 1);
    EXPECT_EQ(runStarts.first(), RunStart::togetherRun("4021", {{22.5621, 113.9522}}));

    stack()->pop(false);
    ASSERT_TRUE(settled());
    EXPECT_EQ(top(), screen);
    // The same cache key shows the code was not redrawn on return, and only one AddYuePao request
    // was ever sent.
    EXPECT_EQ(qrImageView()->pixmap().cacheKey(), shownCode.cacheKey());
    EXPECT_EQ(server.receivedTargets().filter("AddYuePao").size(), 1);
}

TEST_F(JoinRunViewControllerTest, TheBackButtonPops)
{
    server.replyJson("GET", addTogetherRunRoute, createdRunReply());
    openRun();
    auto *back = screen->findChild<platform::ImageButton *>("backBtn");
    ASSERT_TRUE(back);
    back->click();
    ASSERT_TRUE(settled());
    // Back leaves only the stack's first screen.
    EXPECT_EQ(stack()->screens().size(), 1);
}

} // namespace
