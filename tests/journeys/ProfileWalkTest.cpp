#include "PlayerWalk.h"
#include "account/EditUserInfoViewController.h"
#include "account/UserInfoTableViewCell.h"
#include "account/UserInfoViewController.h"
#include "home/HomeViewController.h"
#include "platform/ui/Alert.h"
#include "platform/ui/ImageButton.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/RowList.h"
#include "platform/ui/ViewTag.h"
#include "util/CustomAlertView.h"

#include <QDateEdit>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace {

// The player's own profile: opened from the menu's head, a birthday and a weight changed, a save the server
// refuses, the save again, the QR code shown, and back to the menu.
class ProfileWalk : public PlayerWalk
{
protected:
    QString shown(UserInfoViewController *profile, int row) const
    {
        return profile->tableView()->rows<UserInfoTableViewCell>().value(row)->itemLabel()->text();
    }
    platform::Alert *alertTitled(const QString &title) const
    {
        for (platform::Alert *alert : platform::Alert::visibleAlerts())
            if (alert->title() == title)
                return alert;
        return nullptr;
    }
    // The progress overlay shows an error reading `text`, its box inside the window. The overlay lets taps
    // through, so isSeen cannot judge it.
    ::testing::AssertionResult showsError(const QString &text) const
    {
        using platform::ProgressHud;
        QWidget *overlay = ProgressHud::overlay();
        if (!overlay || !overlay->isVisible() || overlay->window() != window())
            return ::testing::AssertionFailure() << "no message in the app's window";
        if (ProgressHud::currentKind() != ProgressHud::Kind::Error || ProgressHud::currentText() != text)
            return ::testing::AssertionFailure()
                   << "the message reads \"" << ProgressHud::currentText().toStdString() << "\"";
        const QRect box = ProgressHud::currentBox();
        if (!window()->rect().contains(QRect(overlay->mapTo(window(), box.topLeft()), box.size())))
            return ::testing::AssertionFailure() << "the message lies outside the window";
        return ::testing::AssertionSuccess();
    }
};

TEST_F(ProfileWalk, BirthdayAndWeightSavedTheQrCodeShownAndBack)
{
    HomeViewController *menu = signIn();
    ASSERT_NE(menu, nullptr);
    tap(menu->findChild<QWidget *>("userInfoBtn"));
    auto *profile = waitForTop<UserInfoViewController>();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(shown(profile, UserInfoModel::NickName), "林晓峰");
    EXPECT_EQ(shown(profile, UserInfoModel::Mobile), "13800138000");
    shot("walk-profile");

    tap(profile->tableView()->row(UserInfoModel::Birthday));
    auto *box = window()->findChild<CustomAlertView *>();
    ASSERT_NE(box, nullptr);
    box->datePicker()->setDate(QDate(1993, 4, 2));
    // The box slides to the middle of the window as it opens.
    EXPECT_TRUE(waitUntil([&] {
        return (box->geometry().center() - box->parentWidget()->rect().center()).manhattanLength() <= 2;
    }));
    // In Chinese: the day, and the week over the month.
    EXPECT_EQ(box->datePicker()->text(), "1993年4月2日星期五");
    const QAbstractItemModel *month = box->findChild<QTableView *>()->model();
    EXPECT_EQ(month->index(0, 0).data().toString(), "日");
    EXPECT_EQ(month->index(0, 1).data().toString(), "一");
    shot("walk-profile-birthday");
    tap(platform::viewWithTag(box, CustomAlertView::confirmTag));
    EXPECT_EQ(shown(profile, UserInfoModel::Birthday), "1993-04-02");

    tap(profile->tableView()->row(UserInfoModel::Weight));
    auto *editor = waitForTop<EditUserInfoViewController>();
    ASSERT_NE(editor, nullptr);
    // The number box takes digits only, as a number pad would.
    type(editor->textField(), "六十六");
    EXPECT_EQ(editor->textField()->text(), "");
    QTest::keyClicks(editor->textField(), "6kg6");
    EXPECT_EQ(editor->textField()->text(), "66");
    shot("walk-profile-weight");
    tap(editor->saveButton());
    ASSERT_EQ(waitForTop<UserInfoViewController>(), profile);
    EXPECT_EQ(shown(profile, UserInfoModel::Weight), "66");

    // The server refuses the first save with a code of its own: the player reads a Chinese sentence, and the
    // edits stay for the next try.
    server.replyOnce("GET", "/api/*/KX_Users/UpdateUserInfo",
                     FakeServer::jsonReply(
                         QJsonObject{{"Success", 0}, {"Data", QJsonValue::Null}, {"ErrMsg", "NotLogin"}}));
    tap(profile->saveButton());
    ASSERT_TRUE(
        waitUntil([] { return platform::ProgressHud::currentKind() == platform::ProgressHud::Kind::Error; }));
    EXPECT_TRUE(showsError("提交失败"));
    shot("walk-profile-save-refused");
    EXPECT_EQ(shown(profile, UserInfoModel::Weight), "66");
    EXPECT_EQ(shown(profile, UserInfoModel::Birthday), "1993-04-02");

    // "Success" 1 with "Data" 0 did not save either: no success is told.
    server.replyOnce("GET", "/api/*/KX_Users/UpdateUserInfo",
                     FakeServer::jsonReply(QJsonObject{{"Success", 1}, {"Data", 0}}));
    server.clearReceived();
    tap(profile->saveButton());
    ASSERT_TRUE(waitUntil([&] {
        return !server.receivedTargets().filter("/KX_Users/UpdateUserInfo?").isEmpty() &&
               profile->model().canSave();
    }));
    EXPECT_EQ(alertTitled("提交成功"), nullptr);
    EXPECT_TRUE(showsError("提交失败"));
    shot("walk-profile-save-not-saved");
    EXPECT_EQ(shown(profile, UserInfoModel::Weight), "66");

    server.clearReceived();
    tap(profile->saveButton());
    ASSERT_TRUE(waitUntil([&] { return alertTitled("提交成功"); }));
    shot("walk-profile-saved");
    EXPECT_EQ(
        server.receivedTargets()
            .filter("/KX_Users/"
                    "UpdateUserInfo?Weights=66&Heights=175&BirthDay=1993-04-02%2000%3A00%3A00&OldYears=32")
            .size(),
        1)
        << server.receivedTargets().join('\n').toStdString();
    alertTitled("提交成功")->tapButton(0);

    tap(profile->qrImageButton());
    platform::QrCodeOverlay *overlay = profile->qrCodeOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(isSeen(overlay));
    shot("walk-profile-qr");
    tap(overlay);
    ASSERT_TRUE(waitUntil([&] { return !profile->qrCodeOverlay(); }));

    tap(profile->findChild<QWidget *>("backButton"));
    EXPECT_EQ(waitForTop<HomeViewController>(), menu);
}

} // namespace
