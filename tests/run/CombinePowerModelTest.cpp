/*
 * Tests the friend-choice model that sits between the distance choice and the run. It lists the
 * player's friends without the player's own row, formats each row and the wallet, keeps a chosen
 * friend, and hands a run start or a shop visit on through signals. Each case builds the model
 * with make, which clears the recorded signals and stores a fresh wallet and the given friends in
 * the shared player state, so cases in one loop never see one another's records. The friend rows
 * come from menuRanking and friendOf, and the cases depend on their ids 11, 12 and 13 and on the
 * player's own row.
 */
#include "run/CombinePowerModel.h"

#include "RunSetupValues.h"
#include "session/PlayerState.h"
#include "support/ModelFixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Collects each friend's UserID in list order, so friend lists compare as plain numbers.
QList<qint64> idsOf(const QList<FriendInfoRef> &friends)
{
    QList<qint64> ids;
    for (const FriendInfoRef &each : friends)
        ids.append(each->UserID());
    return ids;
}

// A model over fresh services on a fake server whose session holds the player's id, with every place it sent
// the player to recorded.
class CombinePowerModelTest : public ModelFixture<CombinePowerModel>
{
protected:
    // The player's id is saved in the session before any model is made; the model compares friend
    // ids with it.
    void SetUp() override
    {
        ModelFixture::SetUp();
        services->session().saveUserId(ownId, "UserId");
    }

    // metres is the level length handed to the run; 5000 unless a case gives another.
    CombinePowerModel &make(const QList<FriendInfoRef> &friends, int metres = 5000)
    {
        // Records are cleared so each case counts its own signals from zero.
        runs.clear();
        shops.clear();
        choices.clear();
        // A wallet of 1200 gold, 35 diamonds and 4 stamina, whose texts the row test expects.
        wallet = std::make_shared<UserStatic>();
        wallet->setGoldCoins(1200);
        wallet->setDiamonds(35);
        wallet->setPowers(4);
        services->playerState().setFriends(friends);
        services->playerState().setWallet(wallet);
        makeModel(CombinePowerSetup{.catalogue = catalogue, .levelLength = metres}, services->session(),
                  services->playerState());
        // Every openRun, openShop and choiceChanged emission is recorded for the cases to compare.
        QObject::connect(model.get(), &CombinePowerModel::openRun,
                         [this](const RunStart &start) { runs.append(start); });
        QObject::connect(model.get(), &CombinePowerModel::openShop,
                         [this](shop::EntryIndex which, const ShopArguments &arguments) {
                             shops.append({which, arguments});
                         });
        QObject::connect(model.get(), &CombinePowerModel::choiceChanged,
                         [this](int row) { choices.append(row); });
        return *model;
    }

    // The one-item catalogue that every shop must receive unchanged.
    const ShopCatalogue catalogue{{{"+1000", "10", "golds.png"}}};
    UserStaticRef wallet;
    QList<RunStart> runs;
    QList<std::pair<shop::EntryIndex, ShopArguments>> shops;
    QList<int> choices;
};

// The player's own row is left out wherever it stands, its id read as an integer from text or number alike.
TEST_F(CombinePowerModelTest, ShowsTheFriendsWithoutThePlayersOwnRow)
{
    // Entry 1 of the ranking is the player's own row.
    const FriendInfoRef own = menuRanking().at(1);
    struct Case
    {
        const char *name;
        QList<FriendInfoRef> friends;
        QList<qint64> shown;
    };
    // "first" puts the player's row first and reorders the rest, so the others must keep their
    // given order, 13 then 11; a UserID sent as the JSON number 7 is dropped just like the
    // player's own row.
    const QList<Case> cases{
        {"among friends", menuRanking(), {11, 12, 13}},
        {"first", {own, menuRanking().at(3), menuRanking().at(0)}, {13, 11}},
        {"alone", {own}, {}},
        {"no list", {}, {}},
        {"own id as a number", {friendOf({{"UserID", 7}}), menuRanking().at(2)}, {12}},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        CombinePowerModel &power = make(test.friends);
        EXPECT_EQ(idsOf(power.shownFriends()), test.shown);
        if (!test.shown.isEmpty()) {
            // Row 0 must be the first shown friend, proving that rows index the filtered list
            // rather than the original one.
            power.chooseFriendAtRow(0);
            EXPECT_EQ(power.friendId(), test.shown.first());
        }
    }
}

TEST_F(CombinePowerModelTest, RowsAndWalletShowTheirTexts)
{
    CombinePowerModel &power = make(menuRanking());
    const CombinePowerModel::Row first = power.rowAt(0);
    EXPECT_EQ(first.personImage, "p2.png");
    EXPECT_EQ(first.power, "体力:125");
    EXPECT_EQ(first.lifeAdded, "12");
    EXPECT_EQ(first.nickName, "阿杰");
    EXPECT_EQ(first.headImageUrl, "http://127.0.0.1:9/h11.png");
    // Row 2 has 9 power and no head URL.
    EXPECT_EQ(power.rowAt(2).power, "体力:9");
    EXPECT_EQ(power.rowAt(2).headImageUrl, "");
    // A row past the end yields an empty row instead of failing.
    EXPECT_EQ(power.rowAt(3).nickName, "") << "no row beyond the list";

    EXPECT_EQ(power.goldText(), "1200");
    EXPECT_EQ(power.diamondText(), "35");
    EXPECT_EQ(power.staminaText(), "4");

    // Another screen (a shop) changes the player's wallet: the screen is told and shows the new one.
    int walletsTold = 0;
    // The wallet signal is counted to prove that a change made elsewhere reaches this model
    // exactly once.
    QObject::connect(&power, &CombinePowerModel::walletChanged, [&] { ++walletsTold; });
    auto richer = std::make_shared<UserStatic>();
    richer->setGoldCoins(5000);
    services->playerState().setWallet(richer);
    EXPECT_EQ(walletsTold, 1);
    EXPECT_EQ(power.goldText(), "5000");
    // Without a wallet the wallet shows nothing.
    services->playerState().setWallet({});
    EXPECT_EQ(power.goldText(), "");
    EXPECT_EQ(power.staminaText(), "");
}

// A friend adds a tenth of its life, fractions dropped, whether the server sends a number or a text; a
// negative or missing life adds nothing.
TEST_F(CombinePowerModelTest, ChosenFriendAddsATenthOfItsLife)
{
    struct Case
    {
        QJsonValue lifes;
        qint64 added;
    };
    // 125 adds 12 because 12.5 is truncated; "35" adds 3 like 35; "9" adds 0; "-40" and a missing
    // value add nothing.
    const QList<Case> cases{{125, 12}, {35, 3}, {"35", 3}, {"9", 0}, {25, 2}, {"-40", 0}, {QJsonValue(), 0}};
    QList<FriendInfoRef> friends;
    // Ids 100 and up make the row equal to the case index, since none of them is the player's id.
    for (int index = 0; index < cases.size(); ++index)
        friends.append(friendOf({{"UserID", 100 + index}, {"Lifes", cases[index].lifes}}));
    CombinePowerModel &power = make(friends);
    for (int row = 0; row < cases.size(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(power.rowAt(row).lifeAdded, QString::number(cases[row].added));
        power.chooseFriendAtRow(row);
        // The current index is the chosen row written as text.
        EXPECT_EQ(power.currentIndex(), QString::number(row));
        // The run start joins the free mode, the length given to make and the chosen friend's id
        // and added life.
        EXPECT_EQ(power.runStart(), (RunStart{.mode = GameMode::Free,
                                              .levelLength = 5000,
                                              .friendId = 100 + row,
                                              .addedLife = cases[row].added}));
    }
}

TEST_F(CombinePowerModelTest, ChoosingAFriendKeepsItsHeadForTheResult)
{
    CombinePowerModel &power = make(menuRanking());
    // Before any choice there is no friend, no added life and an empty index.
    EXPECT_EQ(power.friendId(), 0);
    EXPECT_EQ(power.addedLife(), 0);
    EXPECT_EQ(power.currentIndex(), "");

    power.chooseFriendAtRow(1);
    EXPECT_EQ(power.friendId(), 12);
    EXPECT_EQ(power.addedLife(), 3);
    EXPECT_EQ(power.currentIndex(), "1");
    // Choosing a friend stores its head URL in the session, where the result screen reads the
    // second head.
    EXPECT_EQ(services->session().getFriendHeaderImageURL(), QJsonValue("http://127.0.0.1:9/h12.png"));

    // A later choice replaces it; a row beyond the list is none.
    power.chooseFriendAtRow(0);
    power.chooseFriendAtRow(3);
    power.chooseFriendAtRow(-1);
    // Rows 3 and -1 lie outside the three shown friends, so they change nothing and emit no
    // choiceChanged.
    EXPECT_EQ(choices, QList<int>({1, 0}));
    EXPECT_EQ(power.friendId(), 11);
    EXPECT_EQ(power.addedLife(), 12);
    EXPECT_EQ(power.currentIndex(), "0");
    EXPECT_EQ(services->session().getFriendHeaderImageURL(), QJsonValue("http://127.0.0.1:9/h11.png"));
}

// A free run with the friend chosen, if any; a run is never started without a distance.
TEST_F(CombinePowerModelTest, StartHandsTheRunOn)
{
    struct Case
    {
        const char *name;
        int metres;
        // chosenRow of -1 means the run is started without choosing a friend.
        int chosenRow; // -1: no friend
        QList<RunStart> started;
    };
    // A length of 0 or below starts no run, whether or not a friend is chosen.
    const QList<Case> cases{
        {"alone", 5000, -1, {{.mode = GameMode::Free, .levelLength = 5000}}},
        {"with a friend",
         1500,
         0,
         {{.mode = GameMode::Free, .levelLength = 1500, .friendId = 11, .addedLife = 12}}},
        {"a distance of 0", 0, -1, {}},
        {"a negative distance", -800, -1, {}},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        CombinePowerModel &power = make(menuRanking(), test.metres);
        if (test.chosenRow >= 0)
            power.chooseFriendAtRow(test.chosenRow);
        power.start();
        EXPECT_EQ(runs, test.started);
    }
}

TEST_F(CombinePowerModelTest, ShopsGetTheCatalogue)
{
    CombinePowerModel &power = make(menuRanking());
    // Each visitShop call emits one openShop carrying that entry.
    for (shop::EntryIndex which : {shop::Gold, shop::Diamond, shop::Stamina})
        power.visitShop(which);
    ASSERT_EQ(shops.size(), 3);
    const QList<shop::EntryIndex> opened{shops[0].first, shops[1].first, shops[2].first};
    EXPECT_EQ(opened, QList<shop::EntryIndex>({shop::Gold, shop::Diamond, shop::Stamina}));
    for (const auto &[which, arguments] : shops) {
        EXPECT_EQ(arguments.bigArr, catalogue);
        // Shops receive the catalogue as bigArr and an empty shopArr.
        EXPECT_TRUE(arguments.shopArr.isEmpty());
    }
}

} // namespace
