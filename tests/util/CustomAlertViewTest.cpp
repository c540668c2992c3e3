/*
 * Exercises the modal input box in its text and date forms, inside a window whose root is a test
 * screen that also acts as the box's delegate. Fixture builds the window and AskingScreen. ask()
 * creates a tagged box, wires the screen in as both context object and delegate, shows the box and
 * waits for it to settle at the window centre. button() finds cancel (tag 100) and confirm (tag
 * 200) by tag. AskingScreen records each callback's index, the box's tag, its visibility and the
 * field value, so the tests see exactly what the delegate saw at the click.
 */
#include "util/CustomAlertView.h"

#include "platform/app/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewTag.h"
#include "platform/ui/Window.h"
#include "support/Screenshot.h"
#include "support/WaitUntil.h"
#include "util/CustomAlertViewDelegate.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using platform::Window;

namespace {

// The asking screen: it reads the box's value when told of a button, as the forms do.
class AskingScreen : public platform::Screen, public CustomAlertViewDelegate
{
public:
    // The coloured background and label make the screenshots show the dimming over a real screen.
    // The bottom button is the target for checking that the overlay swallows taps.
    AskingScreen()
    {
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, QColor(90, 150, 210));
        setPalette(palette);
        button = new QPushButton(QStringLiteral("下一步"), this);
        button->setGeometry(20, 560, 335, 44);
        connect(button, &QPushButton::clicked, this, [this] { ++buttonClicks; });
        auto *label = new QLabel(QStringLiteral("昵称：小跑"), this);
        label->setGeometry(20, 60, 335, 30);
    }

    // Reading visibility and the field inside the callback shows whether the box is still alive
    // and filled in when it reports.
    void doSomething(CustomAlertView *alertView, int clickedButtonAtIndex) override
    {
        indexes.append(clickedButtonAtIndex);
        boxTag = platform::tag(alertView);
        stillOnScreen = alertView->isVisible();
        if (alertView->textField())
            text = alertView->textField()->text();
        if (alertView->datePicker())
            date = alertView->datePicker()->date();
    }

    QPushButton *button;
    int buttonClicks = 0;
    // A list rather than a single value, so a duplicate report from one box shows up as a second
    // entry.
    QList<int> indexes;
    int boxTag = 0;
    bool stillOnScreen = false;
    QString text;
    QDate date;
};

struct Fixture
{
    // Members initialise in declaration order, so both exist before the constructor body sets the
    // root screen and shows the window.
    std::unique_ptr<Window> window = std::make_unique<Window>();
    AskingScreen *screen = new AskingScreen;

    Fixture()
    {
        window->setRootScreen(screen);
        window->show();
    }

    // A box asked by the screen, shown and settled in the middle of the window.
    QPointer<CustomAlertView> ask(const QString &title, bool textForm, int tag)
    {
        auto *box = new CustomAlertView(title, textForm);
        platform::setTag(box, tag);
        // The screen is passed twice, as the object that bounds the connection's lifetime and as
        // the delegate to call; the last test passes them separately.
        box->setDelegate(screen, screen);
        box->show();
        // Integer division matches the position the box slides to, so the comparison is exact.
        const QPoint centred((window->width() - box->width()) / 2, (window->height() - box->height()) / 2);
        waitUntil([&] { return box->pos() == centred; });
        return box;
    }

    QPushButton *button(CustomAlertView *box, int tag)
    {
        // qobject_cast gives null when the tagged view is not a button, and the callers'
        // assertions catch that.
        return qobject_cast<QPushButton *>(platform::viewWithTag(box, tag));
    }
};

TEST(CustomAlertViewTest, FormsHaveTheirPartsAndSizes)
{
    Fixture fixture;
    // Both forms are 345 wide and 150 or 240 high; the buttons sit 40 px above the bottom edge in
    // each.
    const struct
    {
        bool textForm;
        int height;
    } rows[] = {{true, 150}, {false, 240}};
    for (const auto &row : rows) {
        QPointer<CustomAlertView> box = fixture.ask(QStringLiteral("修改昵称"), row.textForm, 7);
        EXPECT_EQ(box->size(), QSize(345, row.height));
        EXPECT_EQ(box->textField() != nullptr, row.textForm);
        EXPECT_EQ(box->datePicker() != nullptr, !row.textForm);
        EXPECT_EQ(box->titleLabel()->text(), "修改昵称");
        EXPECT_EQ(box->titleLabel()->geometry(), QRect(10, 5, 325, 30));
        EXPECT_EQ(box->titleLabel()->font().pixelSize(), 17);
        if (row.textForm) {
            EXPECT_EQ(box->textField()->placeholderText(), "显示当前信息");
            EXPECT_EQ(box->textField()->geometry(), QRect(0, 45, 345, 30));
        } else {
            EXPECT_EQ(box->datePicker()->geometry(), QRect(0, 35, 345, 40));
            EXPECT_EQ(box->datePicker()->date(), QDate::currentDate());
        }
        QPushButton *cancel = fixture.button(box, 100);
        QPushButton *confirm = fixture.button(box, 200);
        ASSERT_TRUE(cancel && confirm);
        EXPECT_EQ(cancel->text(), "取消");
        EXPECT_EQ(confirm->text(), "确定");
        EXPECT_EQ(cancel->geometry().top(), row.height - 40);
        EXPECT_EQ(confirm->geometry().top(), row.height - 40);
        EXPECT_LT(cancel->geometry().right(), confirm->geometry().left());

        ASSERT_NE(box->overlay(), nullptr);
        // The overlay carries tag 1000; a later test plants a view of its own under the same tag.
        EXPECT_EQ(platform::tag(box->overlay()), 1000);
        EXPECT_EQ(box->overlay()->geometry(), fixture.window->rect()) << "the whole window is dimmed";
        // Found from the window by the tag that ask() set, so the box must sit within the window's
        // widget tree.
        EXPECT_EQ(platform::viewWithTag(fixture.window.get(), 7), box.data());
        saveScreenshot(fixture.window.get(), row.textForm ? "util_input_box_text" : "util_input_box_date");
        // Cancel closes each box before the next row asks for another in the same fixture.
        QTest::mouseClick(cancel, Qt::LeftButton);
        waitUntil([&] { return box.isNull(); });
    }
}

// The app speaks Chinese on any machine: the day in the field and the week over the month are Chinese.
TEST(CustomAlertViewTest, TheDateFormIsInTheAppsChineseLocale)
{
    // The default locale is saved before the app installs its Chinese one. It is restored only
    // after the inner scope, once the window and box are gone, so later tests see the old locale.
    const QLocale before;
    platform::Application::installChineseLocale();
    {
        Fixture fixture;
        QPointer<CustomAlertView> box = fixture.ask(QStringLiteral("出生日期"), false, 7);
        box->datePicker()->setDate(QDate(2026, 12, 22));
        // The long Chinese date form ends with the weekday; 22 December 2026 is a Tuesday.
        EXPECT_EQ(box->datePicker()->text(), "2026年12月22日星期二");
        auto *month = box->findChild<QCalendarWidget *>("monthView");
        ASSERT_NE(month, nullptr);
        EXPECT_EQ(month->selectedDate(), QDate(2026, 12, 22));
        // Row 0 of the calendar's table model holds the weekday headers, which are expected to
        // start on Sunday.
        const QAbstractItemModel *days = month->findChild<QTableView *>()->model();
        QStringList week;
        for (int column = 0; column < days->columnCount(); ++column)
            week.append(days->index(0, column).data().toString());
        EXPECT_EQ(week, QStringList({"日", "一", "二", "三", "四", "五", "六"}));
        saveScreenshot(fixture.window.get(), "util_input_box_date_chinese");
    }
    QLocale::setDefault(before);
}

TEST(CustomAlertViewTest, ButtonsReportTheirIndexAndTheBoxGoesLeavingTheWindowUsable)
{
    const struct
    {
        bool textForm;
        int buttonTag;
        int index;
    } rows[] = {{true, 100, 0}, {true, 200, 1}, {false, 100, 0}, {false, 200, 1}};
    for (const auto &row : rows) {
        Fixture fixture;
        // A view of the screen's own under the same tag as the dimming must survive the box.
        auto *foreign = new QWidget(fixture.screen);
        platform::setTag(foreign, 1000);

        QPointer<CustomAlertView> box = fixture.ask(QStringLiteral("地址"), row.textForm, 31);
        QPointer<QWidget> overlay = box->overlay();
        if (row.textForm)
            box->textField()->insert(QStringLiteral("深圳湾 & 1号")); // as an input method commits it
        else
            box->datePicker()->setDate(QDate(2016, 5, 20));

        // Taps on the screen below go nowhere while the box is up.
        QTest::mouseClick(fixture.window->childAt(fixture.screen->button->geometry().center()),
                          Qt::LeftButton);
        // The click goes to the topmost widget at the button's centre, which is the overlay while
        // the box is up, so the screen's button counts nothing.
        EXPECT_EQ(fixture.screen->buttonClicks, 0);
        EXPECT_TRUE(fixture.screen->indexes.isEmpty());

        QTest::mouseClick(fixture.button(box, row.buttonTag), Qt::LeftButton);
        // Cancel reports index 0 and confirm reports index 1, once per click.
        EXPECT_EQ(fixture.screen->indexes, QList<int>{row.index});
        EXPECT_EQ(fixture.screen->boxTag, 31);
        EXPECT_TRUE(fixture.screen->stillOnScreen) << "read while the box still exists";
        if (row.textForm)
            EXPECT_EQ(fixture.screen->text, "深圳湾 & 1号");
        else
            EXPECT_EQ(fixture.screen->date, QDate(2016, 5, 20));

        // The box and its overlay are both deleted, and the window's overlay list is empty again.
        EXPECT_TRUE(waitUntil([&] { return box.isNull() && overlay.isNull(); }));
        EXPECT_TRUE(fixture.window->overlays().isEmpty());
        EXPECT_NE(platform::viewWithTag(fixture.screen, 1000), nullptr) << "only its own dimming goes";
        QTest::mouseClick(fixture.window->childAt(fixture.screen->button->geometry().center()),
                          Qt::LeftButton);
        // The same point, clicked again, now reaches the screen's button.
        EXPECT_EQ(fixture.screen->buttonClicks, 1) << "the window takes taps again";
    }
}

TEST(CustomAlertViewTest, DimmedAreaIgnoresTapsAndAnswersComeOnce)
{
    Fixture fixture;
    QPointer<CustomAlertView> box = fixture.ask({}, true, 1);
    EXPECT_TRUE(box->titleLabel()->text().isEmpty());
    // A tap at (10, 10) on the overlay, outside the box, leaves the box open and reports nothing.
    QTest::mouseClick(box->overlay(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(box.isNull());
    EXPECT_TRUE(fixture.screen->indexes.isEmpty());

    QPushButton *confirm = fixture.button(box, 200);
    QTest::mouseClick(confirm, Qt::LeftButton);
    // A second click on confirm before the box is deleted must not add a second index.
    QTest::mouseClick(confirm, Qt::LeftButton);
    EXPECT_EQ(fixture.screen->indexes, QList<int>{1});
}

TEST(CustomAlertViewTest, AGoneOrSilentDelegateStillSeesTheBoxClose)
{
    Fixture fixture;
    // A delegate that overrides nothing.
    struct Silent : QObject, CustomAlertViewDelegate
    {
    } silent;
    // The silent delegate keeps the default callback; the box must still close on cancel.
    auto *box = new CustomAlertView(QStringLiteral("生日"), false);
    box->setDelegate(&silent, &silent);
    box->show();
    QPointer<CustomAlertView> watched = box;
    QTest::mouseClick(fixture.button(box, 100), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return watched.isNull(); }));

    // The asking screen is gone before the answer: nobody is called.
    auto context = std::make_unique<QObject>();
    // Resetting the context object before the click must stop the call from reaching
    // orphanDelegate, even though that object is still alive; the box must still close.
    AskingScreen orphanDelegate;
    box = new CustomAlertView(QStringLiteral("生日"), false);
    box->setDelegate(context.get(), &orphanDelegate);
    box->show();
    watched = box;
    context.reset();
    QTest::mouseClick(fixture.button(box, 200), Qt::LeftButton);
    EXPECT_TRUE(orphanDelegate.indexes.isEmpty());
    EXPECT_TRUE(waitUntil([&] { return watched.isNull(); }));
}

TEST(CustomAlertViewTest, SizesFollowAWiderScreen)
{
    Fixture fixture;
    // Resizing to 414×736 before building the box makes it scale: the text field is 30 × 414 / 375
    // = 33.12, rounded to 33. The box is never shown, so its geometry is the one set at
    // construction.
    fixture.window->resize(414, 736);
    auto box = std::make_unique<CustomAlertView>(QStringLiteral("名称"), true);
    EXPECT_EQ(box->geometry(), QRect(0, 110, 384, 150)) << "110.4 points down before it is centred";
    EXPECT_EQ(box->titleLabel()->font().pixelSize(), 19) << "414 × 17 / 375 = 18.8";
    EXPECT_EQ(box->textField()->height(), 33);
}

} // namespace
