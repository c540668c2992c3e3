#include "platform/ui/RowList.h"

#include "platform/ui/RefreshList.h"
#include "platform/ui/Scale.h"
#include "support/Touch.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using platform::RefreshList;
using platform::RowList;

namespace {

// A row that shows the text it was filled with, hidden while the row is pressed, has a button at its right
// end and keeps every state the list told it.
class TextRow : public platform::ListRow
{
public:
    TextRow() : label(new QLabel(this)), button(new QPushButton(QStringLiteral("删除"), this))
    {
        label->setGeometry(0, 0, 200, 30);
        button->setGeometry(220, 5, 60, 30);
    }
    QLabel *label;
    QPushButton *button;
    QList<std::pair<bool, bool>> states; // pressed, current

protected:
    void stateChanged() override
    {
        states.append({isPressed(), isCurrent()});
        // The pressed look: the text goes from under the finger.
        label->setVisible(!isPressed());
    }
};

class RowListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        list.setRowHeight(50);
        list.setRows<TextRow>([this](TextRow &row, int index) { row.label->setText(texts.value(index)); });
        QObject::connect(&list, &RowList::rowTapped, [this](int index) { taps.append(index); });
        list.resize(300, 400);
        list.show();
        list.reload(int(texts.size()));
    }

    int rowHeight() const { return qRound(platform::Scale::pt(50)); }
    TextRow *row(int index) const { return static_cast<TextRow *>(list.row(index)); }

    void mouse(QEvent::Type type, int y) { sendTouch(list.viewport(), type, QPointF(100, y)); }

    QStringList texts{"甲", "乙", "丙"};
    RowList list;
    QList<int> taps;
};

TEST_F(RowListTest, RowsAreMadeFilledAndLaidOutOneUnderAnother)
{
    ASSERT_EQ(list.count(), 3);
    for (int index = 0; index < list.count(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(row(index)->label->text(), texts.at(index));
        EXPECT_EQ(row(index)->geometry(),
                  QRect(0, index * rowHeight(), list.viewport()->width(), rowHeight()));
    }
    EXPECT_EQ(list.rows<TextRow>().at(2), row(2));

    texts[1] = "丁";
    list.reloadRow(1);
    list.reloadRow(7);
    EXPECT_EQ(row(1)->label->text(), "丁");
    EXPECT_EQ(row(0)->label->text(), "甲");

    texts = {"戊"};
    list.reload(1);
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(row(0)->label->text(), "戊");
}

// A tap is a press and a release on one row; the row looks pressed in between.
TEST_F(RowListTest, APressAndReleaseOnOneRowIsATap)
{
    const int h = rowHeight();
    const struct
    {
        const char *name;
        int pressY;
        int releaseY;
        int tapped; // -1: none
    } cases[] = {
        {"on the second row", h + 10, h + 40, 1},
        {"from the first row to the third", 10, 2 * h + 10, -1},
        {"below the rows", 3 * h + 10, 3 * h + 10, -1},
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.name);
        taps.clear();
        mouse(QEvent::MouseButtonPress, entry.pressY);
        const int pressed = entry.pressY / h;
        if (pressed < list.count()) {
            EXPECT_TRUE(row(pressed)->isPressed());
        }
        mouse(QEvent::MouseButtonRelease, entry.releaseY);
        if (entry.tapped < 0)
            EXPECT_TRUE(taps.isEmpty());
        else
            EXPECT_EQ(taps, QList<int>{entry.tapped});
        for (int index = 0; index < list.count(); ++index)
            EXPECT_FALSE(row(index)->isPressed()) << index;
    }
}

// Rows of their own heights lie one under the other, and a tap goes to the row under the finger.
TEST_F(RowListTest, RowsOfTheirOwnHeights)
{
    list.setRowHeights([](int index) { return index == 2 ? 20 : 60; });
    const int tall = qRound(platform::Scale::pt(60));
    const int low = qRound(platform::Scale::pt(20));
    EXPECT_EQ(row(1)->geometry(), QRect(0, tall, list.viewport()->width(), tall));
    EXPECT_EQ(row(2)->geometry(), QRect(0, 2 * tall, list.viewport()->width(), low));
    mouse(QEvent::MouseButtonPress, 2 * tall + 5);
    mouse(QEvent::MouseButtonRelease, 2 * tall + 5);
    mouse(QEvent::MouseButtonPress, 2 * tall + low + 5);
    mouse(QEvent::MouseButtonRelease, 2 * tall + low + 5);
    EXPECT_EQ(taps, QList<int>{2}) << "nothing below the last row";

    list.setRowHeight(50);
    EXPECT_EQ(row(2)->geometry().top(), 2 * rowHeight());
}

// A click comes through the window, as a finger's does: a row's button takes the press on it, and the row
// is not tapped; a press on the row's text or beside it is a tap on the row.
TEST_F(RowListTest, ARowsButtonTakesItsOwnTapsThroughTheWindow)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    int clicks = 0;
    QObject::connect(row(1)->button, &QPushButton::clicked, [&] { ++clicks; });
    const struct
    {
        const char *name;
        QWidget *target;
        int clicks;
        QList<int> taps;
    } cases[] = {
        {"on the second row's button", row(1)->button, 1, {}},
        {"on the second row's text, which hides under the finger", row(1)->label, 0, {1}},
        {"on the third row", row(2), 0, {2}},
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.name);
        clicks = 0;
        taps.clear();
        QTest::mouseClick(list.windowHandle(), Qt::LeftButton, {},
                          entry.target->mapTo(&list, entry.target->rect().center()));
        EXPECT_EQ(clicks, entry.clicks);
        EXPECT_EQ(taps, entry.taps);
        EXPECT_FALSE(row(1)->isPressed());
    }
}

// A row with a field: its title and the field, which a click focuses.
class FieldRow : public platform::ListRow
{
public:
    FieldRow() : title(new QLabel(QStringLiteral("名称"), this)), field(new QLineEdit(this))
    {
        title->setGeometry(0, 0, 80, 30);
        field->setGeometry(100, 5, 150, 30);
    }
    QLabel *title;
    QLineEdit *field;
};

// Rows of two types, each made for its index: the field in a row takes the presses on it, as a row's
// button does, so the player can type in it; a press on the row's title is a tap on the row.
TEST_F(RowListTest, RowsOfMoreThanOneTypeAndAFieldTakesItsOwnPresses)
{
    list.setRows(
        [](int index) -> platform::ListRow * {
            if (index == 1)
                return new FieldRow;
            return new TextRow;
        },
        [this](platform::ListRow &row, int index) {
            if (auto *text = dynamic_cast<TextRow *>(&row))
                text->label->setText(texts.value(index));
        });
    list.reload(3);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    EXPECT_EQ(row(0)->label->text(), "甲");
    auto *fieldRow = dynamic_cast<FieldRow *>(list.row(1));
    ASSERT_NE(fieldRow, nullptr);
    EXPECT_EQ(row(2)->label->text(), "丙");

    const auto click = [this](QWidget *target) {
        QTest::mouseClick(list.windowHandle(), Qt::LeftButton, {},
                          target->mapTo(&list, target->rect().center()));
    };
    click(fieldRow->field);
    EXPECT_EQ(list.focusWidget(), fieldRow->field);
    EXPECT_TRUE(taps.isEmpty());
    EXPECT_FALSE(fieldRow->isPressed());
    click(fieldRow->title);
    EXPECT_EQ(taps, QList<int>{1});
}

TEST_F(RowListTest, TheCurrentRowKeepsItsLookUntilAnotherIsCurrent)
{
    EXPECT_EQ(list.currentRow(), -1);
    list.setCurrentRow(1);
    list.setCurrentRow(0);
    EXPECT_EQ(list.currentRow(), 0);
    EXPECT_TRUE(row(0)->isCurrent());
    EXPECT_EQ(row(1)->states, (QList<std::pair<bool, bool>>{{false, true}, {false, false}}));

    list.setCurrentRow(5);
    EXPECT_EQ(list.currentRow(), -1);
    EXPECT_FALSE(row(0)->isCurrent());
    list.setCurrentRow(2);
    list.reload(3);
    EXPECT_EQ(list.currentRow(), -1) << "new rows, none current";
}

// Pull-to-refresh joins on demand: a drag down from a row at the top pulls, and is no tap.
TEST_F(RowListTest, APullFromTheTopRefreshesAndTapsNothing)
{
    RefreshList *refresh = list.refreshList();
    EXPECT_EQ(list.refreshList(), refresh);
    int refreshes = 0;
    QObject::connect(refresh, &RefreshList::refreshRequested, [&] { ++refreshes; });

    mouse(QEvent::MouseButtonPress, 10);
    EXPECT_TRUE(row(0)->isPressed());
    mouse(QEvent::MouseMove, 10 + refresh->triggerDistance() + 10);
    EXPECT_EQ(refresh->headerText(), "松手刷新");
    EXPECT_FALSE(row(0)->isPressed());
    mouse(QEvent::MouseButtonRelease, 10 + refresh->triggerDistance() + 10);
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(taps.isEmpty());
}

} // namespace
