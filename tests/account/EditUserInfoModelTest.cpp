/*
 * Tests the model behind editing one item of the player's profile: age, height or weight, chosen
 * by the title it is built with. A fixture helper builds a fresh user for each model and puts it
 * into the player state. Each model therefore writes into that user, and the tests read the user's
 * fields back after save. The tests cover the placeholder for each title and the rules for saving.
 */
#include "account/EditUserInfoModel.h"

#include "session/PlayerState.h"
#include "support/ModelFixture.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// The JSON gives the starting age 32, height 175 and weight 68 that every case compares against.
UserRef lanUser()
{
    return std::make_shared<User>(
        QJsonObject{{"UserID", 10001}, {"OldYears", 32}, {"Heights", 175}, {"Weights", 68}});
}

// The edit screen of one item, over a player of 32 years, 175 cm and 68 kg.
class EditUserInfoModelTest : public ModelFixture<EditUserInfoModel>
{
protected:
    // Each call installs a new user and clears the recorded feedback, so no case sees another
    // case's writes or errors.
    EditUserInfoModel &make(const QString &title)
    {
        user = lanUser();
        services->playerState().setUser(user);
        told.clear();
        return makeModel(EditUserInfo{.title = title}, services->playerState());
    }

    // Kept so the tests can read back the user the model wrote into.
    UserRef user;
};

} // namespace

TEST_F(EditUserInfoModelTest, ThePlaceholderNamesTheItemAndItsUnit)
{
    const struct
    {
        QString title;
        QString placeholder;
    } cases[] = {
        {"年龄", "请输入年龄"},
        {"身高", "请输入身高(cm)"},
        {"体重", "请输入体重(kg)"},
    };
    // Height and weight add their units to the placeholder, while age has none.
    for (const auto &c : cases)
        EXPECT_EQ(make(c.title).placeholder(), c.placeholder) << c.title.toStdString();
}

// Each title writes its own item into the player's user, and the player's state tells it; an empty field
// writes nothing and goes back; anything but digits keeps the earlier value, says so and stays.
TEST_F(EditUserInfoModelTest, SavingWritesTheTitledItemOnlyForDigits)
{
    // Each case gives the typed text and the expected age, height and weight afterwards. It also
    // says whether the screen goes back and how many userChanged signals fire. For example, " 70 "
    // is stored as 70, while "18o" (a letter o) and "-1" (a minus sign) are not digits and change
    // nothing.
    const struct
    {
        QString title;
        QString text;
        qint64 oldYears;
        qint64 heights;
        qint64 weights;
        bool goesBack;
        int userChanges;
    } cases[] = {
        {.title = "年龄",
         .text = "33",
         .oldYears = 33,
         .heights = 175,
         .weights = 68,
         .goesBack = true,
         .userChanges = 1},
        {.title = "身高",
         .text = "180",
         .oldYears = 32,
         .heights = 180,
         .weights = 68,
         .goesBack = true,
         .userChanges = 1},
        {.title = "体重",
         .text = " 70 ",
         .oldYears = 32,
         .heights = 175,
         .weights = 70,
         .goesBack = true,
         .userChanges = 1},
        {.title = "身高",
         .text = "",
         .oldYears = 32,
         .heights = 175,
         .weights = 68,
         .goesBack = true,
         .userChanges = 0},
        {.title = "身高",
         .text = "18o",
         .oldYears = 32,
         .heights = 175,
         .weights = 68,
         .goesBack = false,
         .userChanges = 0},
        {.title = "年龄",
         .text = "-1",
         .oldYears = 32,
         .heights = 175,
         .weights = 68,
         .goesBack = false,
         .userChanges = 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.title + " " + c.text).toStdString());
        EditUserInfoModel &model = make(c.title);
        // userChanged comes from the player state, not from the model, so it counts what the save
        // told the rest of the app.
        QSignalSpy userChanged(&services->playerState(), &PlayerState::userChanged);
        QSignalSpy wentBack(&model, &EditUserInfoModel::goBack);
        model.save(c.text);
        EXPECT_EQ(user->OldYears(), c.oldYears);
        EXPECT_EQ(user->Heights(), c.heights);
        EXPECT_EQ(user->Weights(), c.weights);
        EXPECT_EQ(userChanged.count(), c.userChanges);
        // Only whether goBack fired matters, not how many times.
        EXPECT_EQ(wentBack.count() > 0, c.goesBack);
        // Each case that goes back records no error, and each case that stays records exactly one
        // error asking for digits.
        EXPECT_EQ(told.errors, c.goesBack ? QStringList() : QStringList{"请输入数字"});
    }
}
