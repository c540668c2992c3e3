/*
 * Drives the user-info screen through a ScreenFixture. SetUp puts a known user into the player
 * state and opens the screen, and each test then reads rows, taps them and presses buttons as a
 * user would. shown and tapRow address rows by their UserInfoModel indices, so the fixture user's
 * values line up with the rows in that order. alertSaying searches the platform's visible alerts,
 * which lets a test wait for the save or album alert to appear before acting on it.
 */
#include "account/UserInfoViewController.h"

#include "account/EditUserInfoViewController.h"
#include "account/UserInfoTableViewCell.h"
#include "model/ProfileSetup.h"
#include "platform/ui/ImageButton.h"
#include "platform/ui/RowList.h"
#include "platform/ui/ViewTag.h"
#include "session/PlayerState.h"
#include "support/ScreenFixture.h"
#include "support/Screenshot.h"
#include "util/CustomAlertView.h"

#include <QAbstractButton>
#include <QDateEdit>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

namespace {

class UserInfoViewControllerTest : public ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // The user must be in place before the screen opens, since the first test expects the rows
        // to show it. Mobile is a qint64 because 13800138000 is above the 32-bit int limit of
        // 2147483647.
        services->playerState().setUser(
            std::make_shared<User>(QJsonObject{{"UserID", 10001},
                                               {"NickName", "林晓峰"},
                                               {"Sex", 1},
                                               {"Birthday", "1992-06-18 00:00:00"},
                                               {"OldYears", 32},
                                               {"Heights", 175},
                                               {"Weights", 68},
                                               {"Mobile", qint64(13800138000)}}));
        // A failed assertion here ends SetUp with a fatal failure, and gtest then skips the test
        // body.
        screen = open<UserInfoViewController>(ProfileSetup{});
        ASSERT_TRUE(screen);
    }
    QString shown(int row) const
    {
        // This reads the label of the row's cell as it is displayed, so the checks see the
        // formatted text, such as the birthday without its time, rather than the stored value.
        return screen->tableView()->rows<UserInfoTableViewCell>().value(row)->itemLabel()->text();
    }
    void tapRow(int row) const
    {
        platform::RowList *table = screen->tableView();
        // The row's geometry is in content coordinates, so the scroll offset is subtracted to
        // click the row's centre in the viewport. Without it, a scrolled list would take the click
        // on another row.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->row(row)->geometry().center() -
                              QPoint(0, table->verticalScrollBar()->value()));
    }
    platform::Alert *alertSaying(const QString &text) const
    {
        // A match on either the title or the message is enough, and the first match is returned.
        for (platform::Alert *alert : platform::Alert::visibleAlerts())
            if (alert->title() == text || alert->message() == text)
                return alert;
        return nullptr;
    }

    UserInfoViewController *screen = nullptr;
};

// The rows show the user; the birthday box stores the picked day; a number row's editor writes its item
// and the row shows it on return.
TEST_F(UserInfoViewControllerTest, RowsShowTheUserAndTheirEditorsChangeIt)
{
    QStringList values;
    for (int row = 0; row < UserInfoModel::RowCount; ++row)
        values.append(shown(row));
    // The birthday row drops the stored time of day, and Sex 1 is shown as its label, not as a
    // number.
    EXPECT_EQ(values, QStringList({"林晓峰", "男", "1992-06-18", "32", "175", "68", "13800138000"}));
    saveScreenshot(window.get(), "profile");

    tapRow(UserInfoModel::Birthday);
    auto *box = window->findChild<CustomAlertView *>();
    ASSERT_TRUE(box);
    EXPECT_EQ(platform::tag(box), UserInfoViewController::birthdayBoxTag);
    EXPECT_EQ(box->titleLabel()->text(), "出生日期");
    EXPECT_EQ(box->datePicker()->date(), QDate(1992, 6, 18));
    // Changing the picker writes nothing by itself. The row and the user change only once the
    // confirm button, found by its tag inside the box, is clicked.
    box->datePicker()->setDate(QDate(1991, 3, 9));
    saveScreenshot(window.get(), "profile_birthday");
    QTest::mouseClick(
        qobject_cast<QAbstractButton *>(platform::viewWithTag(box, CustomAlertView::confirmTag)),
        Qt::LeftButton);
    EXPECT_EQ(shown(UserInfoModel::Birthday), "1991-03-09");
    // The stored birthday keeps the time-of-day suffix it was created with, while the row shows
    // only the date.
    EXPECT_EQ(services->playerState().user()->Birthday(), "1991-03-09 00:00:00");

    tapRow(UserInfoModel::Height);
    ASSERT_TRUE(settled());
    // top() is read only after settled(), once the editor has become the top screen.
    auto *editor = qobject_cast<EditUserInfoViewController *>(top());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->titleLabel()->text(), "身高");
    EXPECT_EQ(editor->textField()->placeholderText(), "请输入身高(cm)");
    // The letter is dropped as it is typed, so the keystrokes 1a80 leave 180.
    QTest::keyClicks(editor->textField(), "1a80");
    EXPECT_EQ(editor->textField()->text(), "180") << "the field takes digits only";
    saveScreenshot(window.get(), "profile_number_editor");
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(settled());
    // Saving returns to this screen before the row is checked, so the row shows the editor's value
    // on return.
    ASSERT_EQ(top(), screen);
    EXPECT_EQ(shown(UserInfoModel::Height), "180");
}

// Save is inert while under way and tells its end; the QR overlay shows the code, saves it on a long press
// and goes with a tap.
TEST_F(UserInfoViewControllerTest, SaveAndTheQrOverlay)
{
    // The 200 ms delay keeps the request in flight long enough to see the save button disabled
    // while it is under way.
    FakeServer::Reply saved = FakeServer::jsonReply(QJsonObject{{"Success", 1}, {"Data", 1}});
    saved.delayMs = 200;
    server.reply("GET", "/api/*/KX_Users/UpdateUserInfo", saved);
    QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
    EXPECT_FALSE(screen->saveButton()->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return alertSaying("提交成功"); }));
    EXPECT_TRUE(screen->saveButton()->isEnabled());
    // One request reaching the server shows that the single click sent a single update.
    EXPECT_EQ(server.receivedTargets().size(), 1);
    // The success alert is closed before the QR steps, so no earlier alert is still showing when
    // the album alert is looked for.
    alertSaying("提交成功")->tapButton(0);

    QTest::mouseClick(screen->qrImageButton(), Qt::LeftButton);
    platform::QrCodeOverlay *overlay = screen->qrCodeOverlay();
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->captionLabel()->text(), "扫一扫，加为好友");
    saveScreenshot(window.get(), "profile_qr_overlay");

    // A press held until the overlay reports a long hold, then released, raises the album alert. A
    // plain click instead closes the overlay, as the last step shows.
    QTest::mousePress(overlay, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return overlay->isHeldLong(); }));
    QTest::mouseRelease(overlay, Qt::LeftButton);
    platform::Alert *savedAlert = alertSaying("成功保存到相册");
    ASSERT_TRUE(savedAlert);
    EXPECT_EQ(savedAlert->buttonTitles(), QStringList({"取消", "确定"}));
    // Tapping the second button closes the alert but leaves the overlay up.
    savedAlert->tapButton(1);
    EXPECT_TRUE(screen->qrCodeOverlay());

    // The overlay goes away asynchronously after a plain tap, so the test waits for qrCodeOverlay
    // to return null.
    QTest::mouseClick(overlay, Qt::LeftButton);
    EXPECT_TRUE(platform::Alert::visibleAlerts().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !screen->qrCodeOverlay(); }));
}

} // namespace
