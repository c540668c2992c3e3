/*
 * Tests the game form's model over a fake server. Each case builds a wizard for a new or created
 * game, makes a model from it, types or picks values, then calls save or taps steps. It checks the
 * query strings the server received, the prompts and loading notes the model told, the steps it
 * asked to open, and the wizard's game afterwards. Tables of cases cover encoding, row texts,
 * password edits, validation order, form modes, edit outcomes and answers lost in transit, where
 * the model must read the server's state instead of sending again. make() resets the recorders and
 * the server log for every model.
 */
#include "games/CreateGameModel.h"

#include "games/GameRoutes.h"
#include "games/LevelModel.h"
#include "support/LogCapture.h"
#include "support/ModelFixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Row = CreateGameModel::Row;
using Step = GameWizard::Step;
using FormMode = CreateGameModel::Mode;

// Button titles of a two-button prompt, cancel then OK, and of an OK-only prompt.
const QStringList cancelOk{"取消", "确定"};
const QStringList okOnly{"确定"};

// The name the player types, with what a query must keep inside one value.
const QString trickyName = "a&b=c#d+e 深圳?";
// Reserved characters become %26, %3D, %23, %2B and %20, and the non-ASCII characters become their
// UTF-8 bytes, so a server splitting the query on & or = cannot cut the name.
const QString trickyNameEncoded = "a%26b%3Dc%23d%2Be%20%E6%B7%B1%E5%9C%B3%3F";

// A game of the player's, created before and still being set up, with some values changed or removed.
QJsonObject settingUpGame(const QJsonObject &changes = {}, const QStringList &removed = {})
{
    // Station 1 is the set-up state that Modes expects to be editable, while Stations 2 and 3 give
    // view mode. IsLimited 1 makes the game not public. The city differs from a new game's region,
    // so an edit shows that it sends the game's own region.
    QJsonObject json{{"GameId", 3008},       {"GameName", "周末寻宝"},
                     {"GameType", "亲子组"}, {"GameDate", "2026-12-20 09:30"},
                     {"Intro", "绕湖一圈"},  {"Creater", "跑团"},
                     {"CheckCode", ""},      {"Address", "深圳湾 1号"},
                     {"IsLimited", 1},       {"PCount", 50},
                     {"Country", "中国"},    {"Province", "广东省"},
                     {"City", "广州市"},     {"Station", 1}};
    // Changes are applied before removals, so a key named in both ends up removed.
    for (auto change = changes.begin(); change != changes.end(); ++change)
        json.insert(change.key(), change.value());
    for (const QString &key : removed)
        json.remove(key);
    return json;
}

// Index 0 is the friendly level with player count 0, and index 1 the bronze level with count 30,
// which the save tests expect.
std::shared_ptr<GameWizard> newGame(int levelIndex = 1)
{
    return GameWizard::forNewGame(GameLevel::all().at(levelIndex));
}

std::shared_ptr<GameWizard> createdGame(const QJsonObject &json = settingUpGame())
{
    return GameWizard::forCreatedGame(GameInfo(json));
}

// Sets TZ for the life of the object, and puts the one before back.
class TimeZoneScope
{
public:
    // The earlier TZ is copied into a std::string because the pointer getenv returns may be
    // invalidated by the setenv that follows. tzset makes the C library's local-time conversions
    // read the new zone at once.
    explicit TimeZoneScope(const char *zone)
    {
        if (const char *before = std::getenv("TZ"))
            m_before = before;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZoneScope()
    {
        // A TZ that was unset before is unset again; setting it to an empty value would not be the
        // same thing.
        if (m_before)
            setenv("TZ", m_before->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // A copy would restore the zone twice, the second time after the first had already changed it.
    TimeZoneScope(const TimeZoneScope &) = delete;
    TimeZoneScope &operator=(const TimeZoneScope &) = delete;

private:
    std::optional<std::string> m_before;
};

// A game form's model over a FakeServer, with the steps it asked for recorded.
class CreateGameModelTest : public ModelFixture<CreateGameModel>
{
protected:
    // Each case in a loop calls this, so clearing told, steps and the server log here means a case
    // reads only its own traffic; the new model gets its own openStep connection.
    CreateGameModel &make(const std::shared_ptr<GameWizard> &wizard)
    {
        told.clear();
        steps.clear();
        server.clearReceived();
        makeModel(GameFormSetup{wizard}, services->server());
        QObject::connect(model.get(), &CreateGameModel::openStep,
                         [this](Step step) { steps.push_back(step); });
        return *model;
    }

    // Types every value a save needs into a new game's form, and picks a date.
    static void fill(CreateGameModel &form, const QString &password = QString())
    {
        // Fills every row that validation checks. The date is picked rather than typed because a
        // new game's date row starts empty.
        form.setText(Row::Name, trickyName);
        form.setText(Row::Group, "亲子组");
        form.setText(Row::Organiser, "跑团");
        form.setText(Row::Address, "深圳湾 1号");
        form.setText(Row::Intro, "绕湖一圈");
        form.pickDate(QDate(2026, 12, 20));
        // Goes through the same path as typing, so an empty password leaves CheckCode empty in the
        // request.
        form.editPassword(password);
    }

    QStringList targetsOf(const QString &action) const
    {
        // The trailing ? matches the action name only up to the query, so another action whose
        // name begins with it does not count.
        return server.receivedTargets().filter("/KX_Games/" + action + "?");
    }

    void replyWithGame(const QString &route, const QJsonObject &json)
    {
        server.replyJson("GET", route, QJsonObject{{"Success", 1}, {"Data", json}});
    }

    // std::vector rather than QList: Qt 6.4 compares two empty QLists through memcmp of null pointers.
    std::vector<Step> steps;
};

// Every value reaches the server whole, each percent-encoded on its own; the password goes as text (leading
// zeros kept, none as empty); a new game sends its level's player count and the region of Shenzhen, an
// edited one its own count and region.
TEST_F(CreateGameModelTest, SaveSendsEveryValueEncodedOnItsOwn)
{
    const QString rest = "&GameType=%E4%BA%B2%E5%AD%90%E7%BB%84";
    const QString values = "&Intro=%E7%BB%95%E6%B9%96%E4%B8%80%E5%9C%88";
    const QString address = "&Address=%E6%B7%B1%E5%9C%B3%E6%B9%BE%201%E5%8F%B7";
    const QString shenzhen = "&Country=%E4%B8%AD%E5%9B%BD&Province=%E5%B9%BF%E4%B8%9C%E7%9C%81"
                             "&City=%E6%B7%B1%E5%9C%B3%E5%B8%82";
    const QString guangzhou = "&Country=%E4%B8%AD%E5%9B%BD&Province=%E5%B9%BF%E4%B8%9C%E7%9C%81"
                              "&City=%E5%B9%BF%E5%B7%9E%E5%B8%82";
    // A picked date carries the time of day of the pick.
    const QString pickedDate = "&GameDate=2026-12-20%20[0-2][0-9]%3A[0-5][0-9]";
    // An edited game keeps its stored 09:30 because only its name and password change.
    const QString gameDate = "&GameDate=2026-12-20%2009%3A30";
    struct Case
    {
        const char *name;
        bool created;
        QString password;
        // The target as a pattern: the parts around the date are escaped.
        QStringList target;
    };
    // New games send IsLimited=0, PCount=30 and the default region; edited ones send IsLimited=1,
    // PCount=50 and the region from settingUpGame. The edited cases start from CheckCode 1234, so
    // the empty case shows that clearing replaces a stored password.
    const QList<Case> cases{
        {.name = "new game, password with leading zeros",
         .created = false,
         .password = "0012",
         .target = {"/api/tok-1/KX_Games/AddGame?GameName=" + trickyNameEncoded + rest, pickedDate,
                    values + "&IsLimited=0&PCount=30&Creater=%E8%B7%91%E5%9B%A2&CheckCode=0012" + address +
                        shenzhen}},
        {.name = "new game without a password",
         .created = false,
         .password = "",
         .target = {"/api/tok-1/KX_Games/AddGame?GameName=" + trickyNameEncoded + rest, pickedDate,
                    values + "&IsLimited=0&PCount=30&Creater=%E8%B7%91%E5%9B%A2&CheckCode=" + address +
                        shenzhen}},
        {.name = "edited game, password with leading zeros",
         .created = true,
         .password = "0012",
         .target = {"/api/tok-1/KX_Games/EditGame?GameId=3008&GameName=" + trickyNameEncoded + rest +
                    gameDate + values + "&IsLimited=1&PCount=50&Creater=%E8%B7%91%E5%9B%A2&CheckCode=0012" +
                    address + guangzhou}},
        {.name = "edited game without a password",
         .created = true,
         .password = "",
         .target = {"/api/tok-1/KX_Games/EditGame?GameId=3008&GameName=" + trickyNameEncoded + rest +
                    gameDate + values +
                    "&IsLimited=1&PCount=50&Creater=%E8%B7%91%E5%9B%A2&CheckCode=" + address + guangzhou}},
    };
    // Refused, so that nothing is read after the save.
    server.replyJson("GET", addGameRoute, R"({"Success": 0})");
    server.replyJson("GET", editGameRoute, R"({"Success": 0})");
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        // A created game already holds every value, so only the name and password are touched.
        CreateGameModel &form =
            make(test.created ? createdGame(settingUpGame({{"CheckCode", "1234"}})) : newGame(1));
        if (test.created) {
            form.setText(Row::Name, trickyName);
            form.editPassword(test.password);
        } else {
            fill(form, test.password);
        }
        form.save();
        ASSERT_TRUE(settled());
        const QStringList targets = server.receivedTargets();
        // Exactly one request: validation passed and the refusal starts no read.
        ASSERT_EQ(targets.size(), 1);
        QString pattern;
        for (const QString &part : test.target)
            pattern += part == pickedDate ? part : QRegularExpression::escape(part);
        EXPECT_TRUE(QRegularExpression("^" + pattern + "$").match(targets.first()).hasMatch())
            << targets.first().toStdString();
    }
}

// A failed save logs its request: the password shows nowhere in the log.
TEST_F(CreateGameModelTest, ThePasswordIsNeverLogged)
{
    // A 500 reply makes the save fail, which is the path that logs its request.
    server.reply("GET", addGameRoute, {.status = 500, .body = "{}"});
    LogCapture log;
    CreateGameModel &form = make(newGame());
    fill(form, "73915048");
    form.save();
    ASSERT_TRUE(settled());
    ASSERT_EQ(targetsOf("AddGame").size(), 1);
    // The password is digits only, so it reads the same percent-encoded or not, and a plain search
    // finds it in either form.
    EXPECT_FALSE(log.text().contains("73915048")) << log.text().toStdString();
}

TEST_F(CreateGameModelTest, RowsShowTitlesPlaceholdersAndTheGamesValues)
{
    // Both lists follow the Row order, index i being Row(i); the date placeholder is a sample date
    // rather than a prompt.
    const QStringList titles{"名  称", "组  别", "日  期", "密  码", "级  别",
                             "公开赛", "举办方", "区  域", "地  址", "简  介"};
    const QStringList placeholders{"请输入比赛名称", "请输入组别(比赛类别)",
                                   "2015-08-20",     "密码(由4~8个数字组成)",
                                   "级别",           "是否公开赛",
                                   "输入举办方",     "填写区域",
                                   "详细地址",       "简介"};
    for (int row = 0; row < CreateGameModel::rowCount; ++row) {
        EXPECT_EQ(CreateGameModel::title(Row(row)), titles.at(row));
        EXPECT_EQ(CreateGameModel::placeholder(Row(row)), placeholders.at(row));
    }

    struct Case
    {
        const char *name;
        std::shared_ptr<GameWizard> wizard;
        QStringList values;
    };
    // A new game shows only its level, 是 for public and the region placeholder. A created game
    // shows no level and 否, because IsLimited is 1 in settingUpGame. Removing GameType, Intro and
    // CheckCode leaves their rows empty rather than failing.
    const QList<Case> cases{
        {.name = "new friendly game",
         .wizard = newGame(0),
         .values = {"", "", "", "", "友谊赛", "是", "", "比赛区域", "", ""}},
        {.name = "new bronze game",
         .wizard = newGame(1),
         .values = {"", "", "", "", "铜  赛", "是", "", "比赛区域", "", ""}},
        {.name = "created game, not public, without a level",
         .wizard = createdGame(settingUpGame({{"CheckCode", "0012"}})),
         .values = {"周末寻宝", "亲子组", "2026-12-20 09:30", "0012", "", "否", "跑团", "比赛区域",
                    "深圳湾 1号", "绕湖一圈"}},
        {.name = "created public game with values missing",
         .wizard = createdGame(settingUpGame({{"IsLimited", 0}}, {"GameType", "Intro", "CheckCode"})),
         .values = {"周末寻宝", "", "2026-12-20 09:30", "", "", "是", "跑团", "比赛区域", "深圳湾 1号", ""}},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        CreateGameModel &form = make(test.wizard);
        QStringList values;
        for (int row = 0; row < CreateGameModel::rowCount; ++row)
            values.append(form.value(Row(row)));
        EXPECT_EQ(values, test.values);
    }
}

TEST_F(CreateGameModelTest, ThePublicAnswerIsSentAsIsLimited)
{
    // A 500 reply keeps each save to its one request, with nothing read after it.
    server.reply("GET", addGameRoute, {.status = 500, .body = "{}"});
    for (const bool isPublic : {true, false}) {
        CreateGameModel &form = make(newGame());
        fill(form);
        form.choosePublic(isPublic);
        EXPECT_EQ(form.value(Row::Public), isPublic ? "是" : "否");
        form.save();
        ASSERT_TRUE(settled());
        // Public is the inverse of IsLimited: 是 sends 0 and 否 sends 1. make() cleared the log, so
        // value(0) is this iteration's save.
        EXPECT_EQ(server.receivedRequests().value(0).queryValue("IsLimited"), isPublic ? "0" : "1");
    }
}

// The text after each change, judged against the text the field held before it.
TEST_F(CreateGameModelTest, PasswordChanges)
{
    const QString notDigits = "请输入由4～8位数字组成的密码";
    struct Case
    {
        const char *name;
        QString before;
        QString after;
        bool accepted;
        QString title = {};
        QString message = {};
    };
    // Edits are judged by what they insert. Any inserted non-digit, including a full-width digit
    // or a letter typed over a selection, is refused with 提示. Deletions are accepted even when the
    // rest holds letters or more than eight characters. An insertion leaving nine or more digits
    // is refused with 提示2.
    const QList<Case> cases{
        {.name = "a letter",
         .before = "12",
         .after = "12a",
         .accepted = false,
         .title = "提示",
         .message = notDigits},
        {.name = "a full-width digit",
         .before = "12",
         .after = "12１",
         .accepted = false,
         .title = "提示",
         .message = notDigits},
        {.name = "a letter over a selection",
         .before = "1234",
         .after = "1x4",
         .accepted = false,
         .title = "提示",
         .message = notDigits},
        {.name = "an eighth digit", .before = "1234567", .after = "12345678", .accepted = true},
        {.name = "a ninth digit",
         .before = "12345678",
         .after = "123456789",
         .accepted = false,
         .title = "提示2",
         .message = "请输入4～8位数字"},
        {.name = "pasting 1234 onto 12345",
         .before = "12345",
         .after = "123451234",
         .accepted = false,
         .title = "提示2",
         .message = "请输入4～8位数字"},
        {.name = "a digit in the middle", .before = "1278", .after = "12378", .accepted = true},
        {.name = "deleting from a pre-filled 10-character text",
         .before = "1234567890",
         .after = "123456790",
         .accepted = true},
        {.name = "deleting from pre-filled letters", .before = "abc123", .after = "ab123", .accepted = true},
        {.name = "clearing", .before = "1234", .after = "", .accepted = true},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        CreateGameModel &form = make(createdGame(settingUpGame({{"CheckCode", test.before}})));
        // A refused edit keeps the stored text, so the row still shows the text from before.
        EXPECT_EQ(form.editPassword(test.after), test.accepted);
        EXPECT_EQ(form.value(Row::Password), test.accepted ? test.after : test.before);
        if (test.accepted) {
            EXPECT_TRUE(told.prompts.isEmpty());
            continue;
        }
        ASSERT_EQ(told.prompts.size(), 1);
        EXPECT_EQ(told.prompts.first().title, test.title);
        EXPECT_EQ(told.prompts.first().message, test.message);
        EXPECT_EQ(told.prompts.first().buttonTitles(), okOnly);
    }
}

// The first check that fails is told, and nothing is sent.
TEST_F(CreateGameModelTest, ValidationOrder)
{
    const QString remind = "提醒";
    struct Case
    {
        const char *name;
        QJsonObject changes;
        QString title;
        QString message;
        QStringList buttons = cancelOk;
    };
    // The checks run name, group, organiser, introduction, date, then password. Each case empties
    // one field together with a later one, to show that the earlier check wins. Empty fields are
    // told under 提醒 with cancel and OK, a short password under 提示 with OK alone.
    const QList<Case> cases{
        {.name = "all empty",
         .changes = {{"GameName", ""}, {"GameType", ""}, {"Creater", ""}, {"Intro", ""}, {"GameDate", ""}},
         .title = remind,
         .message = "比赛名称不能为空!"},
        {.name = "name empty, group filled",
         .changes = {{"GameName", ""}},
         .title = remind,
         .message = "比赛名称不能为空!"},
        {.name = "group empty",
         .changes = {{"GameType", ""}},
         .title = remind,
         .message = "比赛组别不能为空!"},
        {.name = "organiser and introduction empty",
         .changes = {{"Creater", ""}, {"Intro", ""}},
         .title = remind,
         .message = "比赛举办者不能为空!"},
        {.name = "introduction and date empty",
         .changes = {{"Intro", ""}, {"GameDate", ""}},
         .title = remind,
         .message = "简介不能为空!"},
        {.name = "date empty, password short",
         .changes = {{"GameDate", ""}, {"CheckCode", "123"}},
         .title = remind,
         .message = "比赛日期不能为空!"},
        {.name = "password of 3 digits",
         .changes = {{"CheckCode", "123"}},
         .title = "提示",
         .message = "请输入由4～8位数字组成的密码",
         .buttons = okOnly},
        {.name = "password of 1 digit",
         .changes = {{"CheckCode", "0"}},
         .title = "提示",
         .message = "请输入由4～8位数字组成的密码",
         .buttons = okOnly},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        CreateGameModel &form = make(createdGame(settingUpGame(test.changes)));
        form.save();
        ASSERT_EQ(told.prompts.size(), 1);
        EXPECT_EQ(told.prompts.first().title, test.title);
        EXPECT_EQ(told.prompts.first().message, test.message);
        EXPECT_EQ(told.prompts.first().buttonTitles(), test.buttons);
        // No loading note and no step means no request was started.
        EXPECT_TRUE(told.loading.isEmpty());
        EXPECT_TRUE(steps.empty());
    }
    // A new game has no date until one is picked.
    CreateGameModel &form = make(newGame());
    for (const Row row : {Row::Name, Row::Group, Row::Organiser, Row::Intro})
        form.setText(row, "x");
    form.save();
    ASSERT_EQ(told.prompts.size(), 1);
    EXPECT_EQ(told.prompts.first().message, "比赛日期不能为空!");
    // A failed check sends nothing to the server.
    EXPECT_TRUE(server.receivedTargets().isEmpty());
}

// What save and the step bar do in each mode of the form.
TEST_F(CreateGameModelTest, Modes)
{
    // The create reply carries GameId 3100, so the just-created case ends in Edit mode.
    replyWithGame(addGameRoute, settingUpGame({{"GameId", 3100}}));
    server.replyJson("GET", editGameRoute, QJsonObject{{"Success", 1}});
    struct Case
    {
        const char *name;
        std::function<std::shared_ptr<GameWizard>()> wizard;
        FormMode mode;
        // The action the save sends, none in view mode.
        QString sent = {};
        // Whether the route and status buttons open their steps.
        bool stepsOpen = false;
    };
    // New gives Create, a finished create or Station 1 gives Edit, and Stations 2 and 3 give View.
    // Route and Status open only once a game exists.
    const QList<Case> cases{
        {.name = "new game", .wizard = [] { return newGame(); }, .mode = FormMode::Create, .sent = "AddGame"},
        {.name = "just created",
         .wizard =
             [this] {
                 // This factory runs a whole create, so make() runs twice, and the outer make()
                 // discards this model's recordings before the checks.
                 auto wizard = newGame();
                 CreateGameModel &form = make(wizard);
                 fill(form);
                 form.save();
                 EXPECT_TRUE(settled());
                 return wizard;
             },
         .mode = FormMode::Edit,
         .sent = "EditGame",
         .stepsOpen = true},
        {.name = "created game from the list being set up",
         .wizard = [] { return createdGame(); },
         .mode = FormMode::Edit,
         .sent = "EditGame",
         .stepsOpen = true},
        {.name = "started game",
         .wizard =
             [] {
                 return createdGame(settingUpGame({{"Station", 2}}));
             },
         .mode = FormMode::View,
         .stepsOpen = true},
        {.name = "ended game",
         .wizard =
             [] {
                 return createdGame(settingUpGame({{"Station", 3}}));
             },
         .mode = FormMode::View,
         .stepsOpen = true},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        CreateGameModel &form = make(test.wizard());
        EXPECT_EQ(form.mode(), test.mode);
        EXPECT_EQ(form.isEditable(), test.mode != FormMode::View);
        if (test.mode == FormMode::Create)
            fill(form);

        form.stepTapped(Step::Route);
        form.stepTapped(Step::Status);
        // Form is the step already shown, so tapping it asks for nothing.
        form.stepTapped(Step::Form);
        const std::vector<Step> opened =
            test.stepsOpen ? std::vector<Step>{Step::Route, Step::Status} : std::vector<Step>{};
        EXPECT_EQ(steps, opened);
        steps.clear();

        // The bar's detail button saves as the form's own button does.
        form.stepTapped(Step::Detail);
        if (test.sent.isEmpty()) {
            EXPECT_TRUE(told.loading.isEmpty());
            // In view mode Detail opens at once, with no save and no loading note.
            EXPECT_EQ(steps, std::vector<Step>{Step::Detail});
        } else {
            ASSERT_TRUE(settled());
        }
        const QStringList targets = server.receivedTargets();
        EXPECT_EQ(targets.size(), test.sent.isEmpty() ? 0 : 1);
        if (!test.sent.isEmpty()) {
            EXPECT_TRUE(targets.value(0).contains("/KX_Games/" + test.sent + "?"))
                << targets.value(0).toStdString();
        }
    }
}

// A view-mode game keeps its values whatever reaches the model.
TEST_F(CreateGameModelTest, AStartedGameCannotBeChanged)
{
    CreateGameModel &form = make(createdGame(settingUpGame({{"Station", 2}, {"CheckCode", "1234"}})));
    form.setText(Row::Name, "new");
    EXPECT_FALSE(form.editPassword("12345"));
    form.choosePublic(true);
    form.pickDate(QDate(2027, 1, 1));
    EXPECT_EQ(form.value(Row::Name), "周末寻宝");
    EXPECT_EQ(form.value(Row::Password), "1234");
    // Still 否 from IsLimited 1, because choosePublic(true) was ignored.
    EXPECT_EQ(form.value(Row::Public), "否");
    EXPECT_EQ(form.value(Row::Date), "2026-12-20 09:30");
}

TEST_F(CreateGameModelTest, ACreatedGameBecomesTheWizardsAndTheDetailOpens)
{
    // The reply names the game trickyName, which the form must show afterwards.
    replyWithGame(addGameRoute, settingUpGame({{"GameId", 3100}, {"GameName", trickyName}, {"PCount", 30}}));
    auto wizard = newGame();
    CreateGameModel &form = make(wizard);
    EXPECT_EQ(form.saveButtonImage(), "chuangjianbtn.png");
    int modeChanges = 0;
    QObject::connect(&form, &CreateGameModel::modeChanged, [&] { ++modeChanges; });
    fill(form);
    form.save();
    ASSERT_TRUE(settled());

    EXPECT_TRUE(wizard->isCreated());
    EXPECT_EQ(wizard->didCreatedGameInfo().GameId(), 3100);
    EXPECT_EQ(form.mode(), FormMode::Edit);
    // Mode changes once, from Create to Edit, and the button image switches with it.
    EXPECT_EQ(modeChanges, 1);
    EXPECT_EQ(form.saveButtonImage(), "bianjibtn.png");
    EXPECT_EQ(steps, std::vector<Step>{Step::Detail});
    EXPECT_TRUE(told.prompts.isEmpty());
    EXPECT_EQ(form.value(Row::Name), trickyName);

    // A changed introduction goes to the game the server made.
    server.replyJson("GET", editGameRoute, R"({"Success": 0})");
    form.setText(Row::Intro, "两圈");
    form.save();
    // The wait needs both conditions, because the refused edit ends with a prompt after loading
    // stops.
    ASSERT_TRUE(waitUntil([&] { return !form.isLoading() && !targetsOf("EditGame").isEmpty(); }));
    const QList<FakeServer::Request> requests = server.receivedRequests();
    // The second save edits game 3100 instead of adding another game.
    EXPECT_EQ(requests.last().queryValue("GameId"), "3100");
    EXPECT_EQ(requests.last().queryValue("Intro"), "两圈");
}

// A refused create, or one that cannot be sent, is told as a failure; the server's reason reaches the log
// only.
TEST_F(CreateGameModelTest, ACreateThatFailsSaysSoAndLeavesTheGameNew)
{
    struct Case
    {
        const char *name;
        bool sendable;
    };
    const QList<Case> cases{{"refused", true}, {"not sent", false}};
    // The refusal carries a described game, showing that Success 0 wins over a Data game.
    server.replyJson(
        "GET", addGameRoute,
        QJsonObject{{"Success", 0}, {"ErrMsg", "NameTaken"}, {"Data", settingUpGame({{"GameId", 3100}})}});
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        // These services are built on goneServerUrl(), so the create in the "not sent" case never
        // reaches the fake server.
        TestServices offline{goneServerUrl()};
        offline->session().saveToken("tok-1", "Token");
        auto wizard = newGame();
        told.clear();
        CreateGameModel form(GameFormSetup{wizard}, test.sendable ? services->server() : offline->server());
        told.listenTo(&form);
        fill(form);
        LogCapture log;
        form.save();
        ASSERT_TRUE(waitUntil([&] { return !told.prompts.isEmpty() && !form.isLoading(); }));
        ASSERT_EQ(told.prompts.size(), 1);
        EXPECT_EQ(told.prompts.first().title, "");
        EXPECT_EQ(told.prompts.first().message, "创建不成功");
        EXPECT_EQ(told.prompts.first().buttonTitles(), cancelOk);
        EXPECT_FALSE(wizard->isCreated());
        EXPECT_EQ(form.mode(), FormMode::Create);
        // A refusal or a send failure is a known failure, so no confirming read starts.
        EXPECT_FALSE(told.loading.contains("网络不稳定，正在确认结果..."));
        // The server's reason exists only when the request was answered.
        EXPECT_EQ(log.text().contains("NameTaken"), test.sendable);
    }
    // Only the refused case reached this server, and it was not followed by a list read.
    EXPECT_EQ(server.receivedTargets().size(), 1) << "a refusal needs no check";
}

// A create whose answer is lost, or that the server says it did without describing the game, may have made
// the game: it is never sent again, and the player's created games are read. The newest one still being set
// up that holds every value sent is the wizard's game and the detail opens; without one the create failed;
// when the list cannot be read either, the result is unknown.
TEST_F(CreateGameModelTest, ALostCreateFindsTheGameAmongThePlayers)
{
    QList<LostReply> outcomes = lostReplies;
    // Two successful replies that give no usable game: one with no Data, and one whose game lacks
    // its id.
    outcomes.append({"made but not described", FakeServer::jsonReply(QJsonObject{{"Success", 1}})});
    outcomes.append({"a game without its id", FakeServer::jsonReply(QJsonObject{
                                                  {"Success", 1}, {"Data", settingUpGame({}, {"GameId"})}})});
    struct Check
    {
        const char *name;
        // The created list, given the date the form sends.
        std::function<FakeServer::Reply(const QString &date)> created;
        qint64 found = 0;
        QString message = {};
    };
    // Saved with the values fill() types, as the server would keep them (it trims the name).
    const auto sameValues = [](qint64 id, const QString &date, const QJsonObject &changes = {}) {
        QJsonObject game = settingUpGame({{"GameId", id},
                                          {"GameName", trickyName + " "},
                                          {"GameDate", date},
                                          {"IsLimited", 0},
                                          {"PCount", 30}});
        for (auto change = changes.begin(); change != changes.end(); ++change)
            game.insert(change.key(), change.value());
        return game;
    };
    const auto list = [](const QJsonArray &games) {
        return FakeServer::jsonReply(QJsonObject{{"Success", 1}, {"Data", games}});
    };
    const QList<Check> checks{
        {.name = "made",
         .created =
             [&](const QString &date) {
                 // 3100 and 3105 both hold the sent values, and the higher id 3105 is taken as the
                 // newest. 3200 differs by name, 3300 has started, and 3400 differs by
                 // introduction. The trailing space sameValues adds to the name must be ignored
                 // for any to match.
                 return list({sameValues(3100, date), sameValues(3105, date),
                              sameValues(3200, date, {{"GameName", "另一场"}}),
                              sameValues(3300, date, {{"Station", 2}}),
                              sameValues(3400, date, {{"Intro", "另一段介绍"}})});
             },
         .found = 3105},
        {.name = "not made",
         .created =
             [&](const QString &date) {
                 return list({sameValues(3200, date, {{"GameName", "另一场"}})});
             },
         .message = "创建不成功"},
        {.name = "nothing made yet",
         .created =
             [](const QString &) {
                 return FakeServer::jsonReply(QJsonObject{{"Success", 1}});
             },
         .message = "创建不成功"},
        {.name = "the list failing",
         .created = [](const QString &) { return serverError(); },
         .message = "网络不稳定，结果未能确认，请稍后查看"},
    };
    for (const LostReply &outcome : outcomes) {
        for (const Check &check : checks) {
            SCOPED_TRACE(std::string(outcome.name) + ", " + check.name);
            auto wizard = newGame();
            CreateGameModel &form = make(wizard);
            fill(form);
            server.reply("GET", addGameRoute, outcome.reply);
            // The list is built from the form's date because the picked time of day is known only
            // after fill.
            server.reply("GET", createdGamesRoute, check.created(form.value(Row::Date)));
            form.save();
            form.save(); // a second tap while the save is under way
            ASSERT_TRUE(settled());

            // A request arriving within 300 ms would be a resend or a second read; none may come.
            EXPECT_FALSE(server.waitForRequests(server.receivedTargets().size() + 1, 300));
            EXPECT_EQ(targetsOf("AddGame").size(), 1);
            EXPECT_EQ(server.receivedTargets().filter(createdGamesTarget).size(), 1);
            EXPECT_TRUE(told.loading.contains("网络不稳定，正在确认结果..."));
            // A found id of 0 means the wizard's game keeps id 0 and stays new.
            EXPECT_EQ(wizard->gameInfo().GameId(), check.found);
            if (check.found) {
                EXPECT_EQ(steps, std::vector<Step>{Step::Detail});
                EXPECT_TRUE(told.prompts.isEmpty());
                EXPECT_EQ(form.mode(), FormMode::Edit);
            } else {
                EXPECT_TRUE(steps.empty());
                ASSERT_EQ(told.prompts.size(), 1);
                EXPECT_EQ(told.prompts.first().message, check.message);
                EXPECT_EQ(form.mode(), FormMode::Create);
                EXPECT_EQ(form.value(Row::Name), trickyName) << "what was typed stays";
            }
        }
    }
}

TEST_F(CreateGameModelTest, EditOutcomes)
{
    const auto body = [](const QJsonObject &json) { return FakeServer::jsonReply(json); };
    struct Case
    {
        const char *name;
        FakeServer::Reply reply;
        // What the alert says: nothing after a success.
        QString message = {};
        // The wizard's introduction and game name after the reply.
        QString intro;
        QString gameName;
    };
    // A success takes the reply's game when Data is one, and otherwise keeps the sent values. A
    // refusal leaves the wizard unchanged even when a game comes back. A success also prompts,
    // with an empty message.
    const QList<Case> cases{
        {.name = "success with the game",
         .reply = body(
             {{"Success", 1}, {"Data", settingUpGame({{"Intro", "两圈"}, {"GameName", "服务器的名字"}})}}),
         .intro = "两圈",
         .gameName = "服务器的名字"},
        {.name = "success without the game",
         .reply = body({{"Success", 1}}),
         .intro = "两圈",
         .gameName = "周末寻宝"},
        {.name = "success with a number",
         .reply = body({{"Success", 1}, {"Data", 1}}),
         .intro = "两圈",
         .gameName = "周末寻宝"},
        {.name = "refused with a game",
         .reply = body({{"Success", 0}, {"Data", settingUpGame({{"Intro", "两圈"}})}}),
         .message = "修改不成功",
         .intro = "绕湖一圈",
         .gameName = "周末寻宝"},
        {.name = "refused for a reason",
         .reply = body({{"Success", 0}, {"ErrMsg", "NotLogin"}}),
         .message = "修改不成功",
         .intro = "绕湖一圈",
         .gameName = "周末寻宝"},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        server.reply("GET", editGameRoute, test.reply);
        auto wizard = createdGame();
        CreateGameModel &form = make(wizard);
        form.setText(Row::Intro, "两圈");
        form.save();
        ASSERT_TRUE(settled());
        EXPECT_EQ(wizard->gameInfo().Intro(), test.intro);
        EXPECT_EQ(wizard->gameInfo().GameName(), test.gameName);
        // The player count and region stay the game's own.
        EXPECT_EQ(wizard->gameInfo().PCount(), 50);
        EXPECT_EQ(wizard->gameInfo().City(), "广州市");
        ASSERT_EQ(told.prompts.size(), 1);
        EXPECT_EQ(told.prompts.first().title, "");
        EXPECT_EQ(told.prompts.first().message, test.message);
        EXPECT_EQ(told.prompts.first().buttonTitles(), cancelOk);
        EXPECT_TRUE(steps.empty());
        // "确定" goes on to the detail step after a success only.
        told.answer(0, 1);
        EXPECT_EQ(steps, test.message.isEmpty() ? std::vector<Step>{Step::Detail} : std::vector<Step>{});
    }
    // "取消" stays on the form.
    server.reply("GET", editGameRoute, body({{"Success", 1}}));
    // Answer 0 is 取消.
    make(createdGame()).save();
    ASSERT_TRUE(settled());
    told.answer(0, 0);
    EXPECT_TRUE(steps.empty());
}

// An edit whose answer is lost may have been made: it is never sent again, and the game is read. The form
// shows the game as the server holds it; an edit the server holds goes on as after a success, one it does
// not hold is told as a failure, and an unread game as a result that is unknown.
TEST_F(CreateGameModelTest, ALostEditShowsTheGameAsTheServerHoldsIt)
{
    // The read of game 3008 that settles a lost edit.
    const QString gameTarget = "/api/tok-1/KX_Games/GetGameInfoByGameId?GameId=3008";
    struct Check
    {
        const char *name;
        FakeServer::Reply game;
        QString intro;
        QString message = {};
    };
    const auto game = [](const QJsonObject &json) {
        return FakeServer::jsonReply(QJsonObject{{"Success", 1}, {"Data", json}});
    };
    // The read game's Intro decides the case. 两圈, as sent, means edited and goes on as a success.
    // Another value is a failure, and the form shows that value. A failed or empty read leaves the
    // typed value, with the unknown-result message.
    const QList<Check> checks{
        {.name = "edited", .game = game(settingUpGame({{"Intro", "两圈"}})), .intro = "两圈"},
        {.name = "not edited",
         .game = game(settingUpGame({{"Intro", "湖边"}})),
         .intro = "湖边",
         .message = "修改不成功"},
        {.name = "the game failing",
         .game = serverError(),
         .intro = "两圈",
         .message = "网络不稳定，结果未能确认，请稍后查看"},
        {.name = "no game",
         .game = FakeServer::jsonReply(QJsonObject{{"Success", 1}}),
         .intro = "两圈",
         .message = "网络不稳定，结果未能确认，请稍后查看"},
    };
    for (const LostReply &lost : lostReplies) {
        for (const Check &check : checks) {
            SCOPED_TRACE(std::string(lost.name) + ", " + check.name);
            server.reply("GET", editGameRoute, lost.reply);
            server.reply("GET", gameInfoRoute, check.game);
            auto wizard = createdGame();
            CreateGameModel &form = make(wizard);
            form.setText(Row::Intro, "两圈");
            form.save();
            form.save(); // a second tap while the save is under way
            ASSERT_TRUE(settled());

            EXPECT_FALSE(server.waitForRequests(server.receivedTargets().size() + 1, 300));
            EXPECT_EQ(targetsOf("EditGame").size(), 1);
            EXPECT_EQ(server.receivedTargets().filter(gameTarget).size(), 1);
            EXPECT_TRUE(told.loading.contains("网络不稳定，正在确认结果..."));
            EXPECT_EQ(form.value(Row::Intro), check.intro);
            ASSERT_EQ(told.prompts.size(), 1);
            EXPECT_EQ(told.prompts.first().message, check.message);
            told.answer(0, 1);
            EXPECT_EQ(steps, check.message.isEmpty() ? std::vector<Step>{Step::Detail} : std::vector<Step>{});
        }
    }
}

TEST_F(CreateGameModelTest, OneSaveAtATime)
{
    replyWithGame(addGameRoute, settingUpGame({{"GameId", 3100}}));
    auto wizard = newGame();
    CreateGameModel &form = make(wizard);
    fill(form);
    form.save();
    form.save();
    // A second save and a Detail tap during the create are both ignored; Detail opens once, from
    // the create's success.
    form.stepTapped(Step::Detail);
    EXPECT_TRUE(form.isLoading());
    ASSERT_TRUE(settled());
    EXPECT_EQ(targetsOf("AddGame").size(), 1);
    EXPECT_EQ(steps, std::vector<Step>{Step::Detail});
    // Once it is over, a save is heard again: the game is now edited.
    form.save();
    ASSERT_TRUE(waitUntil([&] { return !form.isLoading() && !targetsOf("EditGame").isEmpty(); }));
    EXPECT_EQ(targetsOf("AddGame").size(), 1);
}

// The date box opens seven days (604800 s) ahead; a pick is the day at the time of day, in local time.
TEST_F(CreateGameModelTest, PickedDates)
{
    // Berlin changes clocks on 29 March and 25 October 2026, so the skipped and repeated hour
    // cases below fall on real changes.
    const TimeZoneScope berlin("Europe/Berlin");
    struct Case
    {
        const char *name;
        QDate day;
        QTime time;
        QString gameDate;
    };
    // Dates are formatted as yyyy-MM-dd HH:mm. 02:30 on 29 March 2026 does not exist in Berlin and
    // moves forward to 03:30. 02:30 on 25 October exists twice and is kept as written.
    const QList<Case> cases{
        {.name = "minutes, not the month",
         .day = {2015, 8, 1},
         .time = {9, 30},
         .gameDate = "2015-08-01 09:30"},
        {.name = "last minute of a year",
         .day = {2026, 12, 31},
         .time = {23, 59},
         .gameDate = "2026-12-31 23:59"},
        {.name = "first minute of a year",
         .day = {2027, 1, 1},
         .time = {0, 0},
         .gameDate = "2027-01-01 00:00"},
        {.name = "in the hour summer time skips",
         .day = {2026, 3, 29},
         .time = {2, 30},
         .gameDate = "2026-03-29 03:30"},
        {.name = "in the hour winter time repeats",
         .day = {2026, 10, 25},
         .time = {2, 30},
         .gameDate = "2026-10-25 02:30"},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(CreateGameModel::gameDate(test.day, test.time), test.gameDate);
    }

    struct Preset
    {
        const char *name;
        QDateTime now;
        QDate day;
    };
    // Each preset adds 604800 seconds to now. From 23:30 on 28 March the clock then reads 00:30 on
    // 5 April, because an hour was skipped. From 23:30 on 24 October it reads 22:30 on 31 October,
    // because an hour repeats.
    const QList<Preset> presets{
        {.name = "across a year end", .now = {{2026, 12, 28}, {10, 0}}, .day = {2027, 1, 4}},
        {.name = "last second before a year end",
         .now = {{2026, 12, 24}, {23, 59, 59}},
         .day = {2026, 12, 31}},
        // Seven days of seconds over the change to summer time end an hour later on the clock.
        {.name = "across summer time", .now = {{2026, 3, 28}, {23, 30}}, .day = {2026, 4, 5}},
        {.name = "across winter time", .now = {{2026, 10, 24}, {23, 30}}, .day = {2026, 10, 31}},
    };
    for (const Preset &test : presets) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(CreateGameModel::datePresetDay(test.now), test.day);
    }

    CreateGameModel &form = make(newGame());
    QList<Row> changed;
    QObject::connect(&form, &CreateGameModel::valueChanged, [&](Row row) { changed.append(row); });
    form.pickDate(QDate(2026, 12, 31));
    EXPECT_TRUE(QRegularExpression(R"(^2026-12-31 \d\d:\d\d$)").match(form.value(Row::Date)).hasMatch())
        << form.value(Row::Date).toStdString();
    // An invalid date changes nothing and emits nothing, so only one valueChanged is heard.
    form.pickDate(QDate());
    EXPECT_TRUE(form.value(Row::Date).startsWith("2026-12-31 "));
    EXPECT_EQ(changed, QList<Row>{Row::Date});
}

// The level's create button opens the form for a new game at that level, whose count the create sends.
TEST_F(CreateGameModelTest, TheLevelsPlayerCountReachesAddGame)
{
    // A 500 reply lets each save send its request without reading anything after it.
    server.reply("GET", addGameRoute, {.status = 500, .body = "{}"});
    LevelModel levels;
    QList<GameFormSetup> opened;
    QObject::connect(&levels, &LevelModel::openGameForm,
                     [&](const GameFormSetup &setup) { opened.append(setup); });
    struct Case
    {
        int tag;
        QString level;
        QString pCount;
    };
    // Tags 1 to 5 open levels 0 to 4 of GameLevel::all(); tags 0, 6 and -1 are out of range and
    // open nothing.
    const QList<Case> cases{
        {.tag = 1, .level = "友谊赛", .pCount = "0"},
        {.tag = 2, .level = "铜  赛", .pCount = "30"},
        {.tag = 5, .level = "白金赛", .pCount = "200"},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.tag);
        opened.clear();
        levels.createGame(test.tag);
        ASSERT_EQ(opened.size(), 1);
        ASSERT_TRUE(opened.first().wizard);
        EXPECT_TRUE(opened.first().wizard->isNewGame());
        CreateGameModel &form = make(opened.first().wizard);
        EXPECT_EQ(form.value(Row::Level), test.level);
        fill(form);
        form.save();
        ASSERT_TRUE(settled());
        EXPECT_EQ(server.receivedRequests().value(0).queryValue("PCount"), test.pCount);
    }
    opened.clear();
    for (const int tag : {0, 6, -1})
        levels.createGame(tag);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(CreateGameModelTest, LevelRows)
{
    const LevelModel levels;
    ASSERT_EQ(levels.count(), 5);
    EXPECT_EQ(levels.rowAt(0), (LevelModel::Row{.medalImage = "level_medal_1.png",
                                                .nameImage = "level_name_1.png",
                                                .prizes = "体验赛,无任何奖励",
                                                .diamonds = "0"}));
    EXPECT_EQ(levels.rowAt(4).diamonds, "5000");
    EXPECT_EQ(levels.rowAt(4).prizes, GameLevel::all().at(4).no1Str());
    // A row past the fifth gives a default Row rather than failing.
    EXPECT_EQ(levels.rowAt(5), LevelModel::Row());
}

} // namespace
