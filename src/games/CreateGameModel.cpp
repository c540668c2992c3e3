/*
 * Backs the game form step of the game wizard. It copies the wizard's GameInfo into per-row texts
 * and accepts edits only while editable. It validates the form, then saves by creating or editing
 * the game on the server. The mode follows the wizard: Create until the game exists, Edit while it
 * is being set up, View after; gameInfoChanged reloads the texts and emits modeChanged only when
 * the mode moves. m_saveRequest keeps one save pending at a time. When the server's answer is
 * unknown or lost, the game is looked up again before success or failure is told. Success gives
 * the game to the wizard through setGameInfo.
 */
#include "games/CreateGameModel.h"

#include "net/CallOutcome.h"
#include "net/HttpRequest.h"

#include <QTimeZone>

namespace {

using Row = CreateGameModel::Row;

const QString digits = QStringLiteral("0123456789");
const QString createFailedText = QStringLiteral("创建不成功");
const QString editFailedText = QStringLiteral("修改不成功");
const QString passwordRule = QStringLiteral("请输入由4～8位数字组成的密码");
constexpr int passwordMaxLength = 8;
constexpr int passwordMinLength = 4;

// The game the server described in a reply: a game object with its id.
std::optional<GameInfo> describedGame(const ServerReply &reply)
{
    std::optional<GameInfo> game = GameInfo::fromData(reply.data());
    // A game without a positive id counts as not described; callers then look the game up or fall
    // back to the wizard's copy.
    if (game && game->GameId() <= 0)
        return std::nullopt;
    return game;
}

} // namespace

CreateGameModel::CreateGameModel(const GameFormSetup &setup, const HttpRequest &server, QObject *parent)
    : ScreenModel(parent), m_wizard(setup.wizard), m_server(server), m_mode(mode())
{
    takeGame();
    connect(m_wizard.get(), &GameWizard::gameInfoChanged, this, [this] {
        takeGame();
        emit valuesChanged();
        const Mode now = mode();
        // valuesChanged fires on every wizard change; modeChanged fires only on a real move.
        if (now == m_mode)
            return;
        m_mode = now;
        emit modeChanged();
    });
}

CreateGameModel::Mode CreateGameModel::mode() const
{
    if (!m_wizard->isCreated())
        return Mode::Create;
    return m_wizard->isBeingSetUp() ? Mode::Edit : Mode::View;
}

void CreateGameModel::takeGame()
{
    const GameInfo &game = m_wizard->gameInfo();
    text(Row::Name) = game.GameName();
    text(Row::Group) = game.GameType();
    text(Row::Date) = game.GameDate();
    text(Row::Password) = game.CheckCode();
    text(Row::Organiser) = game.Creater();
    text(Row::Address) = game.Address();
    text(Row::Intro) = game.Intro();
    // A new game starts public.
    m_public = game.IsLimited() == 0;
}

// Rows

QString CreateGameModel::title(Row row)
{
    static const std::array<QString, rowCount> titles{QStringLiteral("名  称"), QStringLiteral("组  别"),
                                                      QStringLiteral("日  期"), QStringLiteral("密  码"),
                                                      QStringLiteral("级  别"), QStringLiteral("公开赛"),
                                                      QStringLiteral("举办方"), QStringLiteral("区  域"),
                                                      QStringLiteral("地  址"), QStringLiteral("简  介")};
    // Indexed by the row's integer value, so the arrays' order must match Row's, with rowCount
    // entries.
    return titles[int(row)];
}

QString CreateGameModel::placeholder(Row row)
{
    static const std::array<QString, rowCount> placeholders{
        QStringLiteral("请输入比赛名称"), QStringLiteral("请输入组别(比赛类别)"),
        QStringLiteral("2015-08-20"),     QStringLiteral("密码(由4~8个数字组成)"),
        QStringLiteral("级别"),           QStringLiteral("是否公开赛"),
        QStringLiteral("输入举办方"),     QStringLiteral("填写区域"),
        QStringLiteral("详细地址"),       QStringLiteral("简介")};
    return placeholders[int(row)];
}

QString CreateGameModel::value(Row row) const
{
    switch (row) {
    // Level, Public and Region are not stored texts: level comes from the wizard, Public from
    // m_public, and Region is a fixed label.
    case Row::Level:
        return m_wizard->gameLevel().levelName();
    case Row::Public:
        return publicAnswer(m_public);
    case Row::Region:
        return QStringLiteral("比赛区域");
    default:
        return text(row);
    }
}

QString CreateGameModel::publicAnswer(bool isPublic)
{
    return isPublic ? QStringLiteral("是") : QStringLiteral("否");
}

QString CreateGameModel::saveButtonImage() const
{
    return m_wizard->isCreated() ? QStringLiteral("bianjibtn.png") : QStringLiteral("chuangjianbtn.png");
}

// Changes

void CreateGameModel::setText(Row row, const QString &value)
{
    switch (row) {
    case Row::Name:
    case Row::Group:
    case Row::Organiser:
    case Row::Address:
    case Row::Intro:
        // Only these five free-text rows are set here: Password goes through editPassword and Date
        // through pickDate. Outside editable modes the value is dropped silently.
        if (isEditable())
            text(row) = value;
        return;
    default:
        return;
    }
}

CreateGameModel::PasswordChange CreateGameModel::judgePasswordChange(const QString &before,
                                                                     const QString &after)
{
    // What was inserted lies between the part both texts begin with and the part both end with.
    qsizetype prefix = 0;
    // Worked: "12" to "1a2" gives prefix 1, suffix 1 and inserted "a", so NotDigits. "1234" to
    // "123456789" inserts "56789", all digits, but the length 9 exceeds 8, so TooLong.
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    // The suffix is bounded by what the prefix left, so the two never overlap: "11" to "111" gives
    // prefix 2, suffix 0 and inserted "1".
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    const QString inserted = after.mid(prefix, after.size() - prefix - suffix);
    // A deletion is always possible, even from a longer password the server holds.
    if (inserted.isEmpty())
        return PasswordChange::Accepted;
    // Anything outside ASCII 0–9 fails, full-width digits included.
    for (QChar character : inserted) {
        if (!digits.contains(character))
            return PasswordChange::NotDigits;
    }
    // Only the upper bound is enforced while typing; the four-digit minimum is checked at save.
    return after.size() > passwordMaxLength ? PasswordChange::TooLong : PasswordChange::Accepted;
}

bool CreateGameModel::editPassword(const QString &value)
{
    if (!isEditable())
        return false;
    // On a refusal the stored text is unchanged and false lets the caller restore what is shown.
    switch (judgePasswordChange(text(Row::Password), value)) {
    case PasswordChange::Accepted:
        text(Row::Password) = value;
        return true;
    case PasswordChange::NotDigits:
        emit prompt({.title = QStringLiteral("提示"),
                     .message = passwordRule,
                     .buttons = {{platform::Prompt::okTitle(), {}}}});
        return false;
    case PasswordChange::TooLong:
        emit prompt({.title = QStringLiteral("提示2"),
                     .message = QStringLiteral("请输入4～8位数字"),
                     .buttons = {{platform::Prompt::okTitle(), {}}}});
        return false;
    }
    // Reached only for a value outside the enum's three.
    return false;
}

void CreateGameModel::choosePublic(bool isPublic)
{
    // Choosing the current value emits nothing.
    if (!isEditable() || isPublic == m_public)
        return;
    m_public = isPublic;
    emit valueChanged(Row::Public);
}

QDate CreateGameModel::datePresetDay(const QDateTime &now)
{
    return now.addSecs(datePresetSeconds).date();
}

QString CreateGameModel::gameDate(QDate day, QTime timeOfDay)
{
    QDateTime local(day, timeOfDay);
    if (!local.isValid()) {
        // A time that a change to summer time skips (an invalid local time, which would format as nothing)
        // is moved forward by the gap, as a clock would show it.
        const int offsetBefore = QDateTime(day.addDays(-1), timeOfDay).offsetFromUtc();
        local = QDateTime(day, timeOfDay, QTimeZone(offsetBefore)).toLocalTime();
    }
    return local.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

void CreateGameModel::pickDate(QDate day)
{
    if (!isEditable() || !day.isValid())
        return;
    // The picked day takes the current time of day.
    text(Row::Date) = gameDate(day, QTime::currentTime());
    emit valueChanged(Row::Date);
}

// Save

void CreateGameModel::save()
{
    // Taps during a pending save are ignored.
    if (m_saveRequest.isPending())
        return;
    // A started or ended game is only looked at: nothing the player could fix stands in the way.
    if (mode() == Mode::View) {
        emit openStep(GameWizard::Step::Detail);
        return;
    }
    // A told fault stops the save, and the form stays as it is.
    if (tellFirstFault())
        return;
    if (mode() == Mode::Create)
        create(fieldsToSend());
    else
        edit(fieldsToSend());
}

bool CreateGameModel::tellFirstFault()
{
    const struct
    {
        Row row;
        QString message;
    } required[] = {{Row::Name, QStringLiteral("比赛名称不能为空!")},
                    {Row::Group, QStringLiteral("比赛组别不能为空!")},
                    {Row::Organiser, QStringLiteral("比赛举办者不能为空!")},
                    {Row::Intro, QStringLiteral("简介不能为空!")},
                    {Row::Date, QStringLiteral("比赛日期不能为空!")}};
    // Only the first empty field, in this order, is told: empty name and date together tell only
    // the name.
    for (const auto &each : required) {
        if (text(each.row).isEmpty()) {
            emit prompt(
                {.title = QStringLiteral("提醒"),
                 .message = each.message,
                 .buttons = {{platform::Prompt::cancelTitle(), {}}, {platform::Prompt::okTitle(), {}}}});
            return true;
        }
    }
    // No password is a game anyone may join.
    const qsizetype passwordLength = text(Row::Password).size();
    // Worked: "" and "12345" pass; "123" is too short.
    if (passwordLength > 0 && passwordLength < passwordMinLength) {
        emit prompt({.title = QStringLiteral("提示"),
                     .message = passwordRule,
                     .buttons = {{platform::Prompt::okTitle(), {}}}});
        return true;
    }
    return false;
}

GameFields CreateGameModel::fieldsToSend() const
{
    GameFields fields{.gameName = text(Row::Name),
                      .gameType = text(Row::Group),
                      .gameDate = text(Row::Date),
                      .intro = text(Row::Intro),
                      .isLimited = m_public ? 0 : 1,
                      .creater = text(Row::Organiser),
                      .checkCode = text(Row::Password),
                      .address = text(Row::Address)};
    // A new game sends the level's count and a fixed region; an edit sends back the values the
    // server already holds.
    if (mode() == Mode::Create) {
        fields.pCount = m_wizard->gameLevel().pCount();
        fields.country = QStringLiteral("中国");
        fields.province = QStringLiteral("广东省");
        fields.city = QStringLiteral("深圳市");
    } else {
        const GameInfo &game = m_wizard->gameInfo();
        fields.pCount = game.PCount();
        fields.country = game.Country();
        fields.province = game.Province();
        fields.city = game.City();
    }
    return fields;
}

void CreateGameModel::finishSave(const QObject *context)
{
    // Each path through create, edit and the lookups ends in exactly one finishSave, which clears
    // both the pending save and the loading state.
    m_saveRequest.finish(context);
    setLoading(false);
}

void CreateGameModel::create(const GameFields &fields)
{
    QObject *context = m_saveRequest.start();
    setLoading(true);
    m_server.games().createGameInfoWithGameName(
        context, fields,
        [this, context, fields](const ServerReply &reply) {
            switch (CallOutcome::of(reply, "AddGame")) {
            case CallOutcome::Kind::Done:
                if (const std::optional<GameInfo> game = describedGame(reply)) {
                    finishSave(context);
                    takeCreatedGame(*game);
                    return;
                }
                // Made, the server says, but not described: it is looked for as after a lost answer.
                findCreatedGame(context, fields);
                return;
            case CallOutcome::Kind::Unknown:
                // The answer was lost, so the game is looked up instead of being sent again, which
                // could make a second one.
                findCreatedGame(context, fields);
                return;
            case CallOutcome::Kind::Refused:
            case CallOutcome::Kind::NotSent:
                finishSave(context);
                tell({}, createFailedText, platform::Prompt::Closing::CancelOrOk);
                return;
            }
        },
        [this, context, fields](const platform::HttpError &error) {
            if (CallOutcome::of(error) == CallOutcome::Kind::Unknown) {
                findCreatedGame(context, fields);
                return;
            }
            finishSave(context);
            tell({}, createFailedText, platform::Prompt::Closing::CancelOrOk);
        });
}

void CreateGameModel::takeCreatedGame(const GameInfo &game)
{
    m_wizard->setGameInfo(game);
    emit openStep(GameWizard::Step::Detail);
}

void CreateGameModel::findCreatedGame(QObject *context, const GameFields &sent)
{
    // The same context carries the lookup, so the save stays pending and other taps stay ignored
    // until the lookup ends.
    setLoading(true, CallOutcome::checkingText);
    m_server.games().getTheCreatedGameWithCompleted(
        context,
        [this, context, sent](const ServerReply &reply) {
            finishSave(context);
            // A player who has made nothing may get no list at all; anything else but a list confirms
            // nothing.
            const std::optional<QList<GameInfo>> created = GameInfo::listFromData(reply.data());
            if (!reply.succeeded() || !created) {
                tell({}, CallOutcome::uncheckedText, platform::Prompt::Closing::CancelOrOk);
                return;
            }
            if (const std::optional<GameInfo> game = newestMatch(*created, sent))
                takeCreatedGame(*game);
            else
                tell({}, createFailedText, platform::Prompt::Closing::CancelOrOk);
        },
        [this, context](const platform::HttpError &) {
            finishSave(context);
            tell({}, CallOutcome::uncheckedText, platform::Prompt::Closing::CancelOrOk);
        });
}

std::optional<GameInfo> CreateGameModel::newestMatch(const QList<GameInfo> &created, const GameFields &sent)
{
    // Only a game still being set up whose texts are all those sent can be the one just made; of several
    // such games (the same form saved before), the newest.
    std::optional<GameInfo> newest;
    for (const GameInfo &game : created) {
        // Station 0 or 1 counts as still being set up. The highest id is taken as the newest.
        const bool beingSetUp = game.Station() == 0 || game.Station() == 1;
        if (!beingSetUp || game.GameId() <= 0 || !game.holdsSaved(sent))
            continue;
        if (!newest || game.GameId() > newest->GameId())
            newest = game;
    }
    return newest;
}

void CreateGameModel::edit(const GameFields &fields)
{
    QObject *context = m_saveRequest.start();
    setLoading(true);
    m_server.games().editGameWithGameId(
        context, m_wizard->gameInfo().GameId(), fields,
        [this, context, fields](const ServerReply &reply) {
            switch (CallOutcome::of(reply, "EditGame")) {
            case CallOutcome::Kind::Done: {
                finishSave(context);
                // Without a described game in the reply, the wizard's game with the sent fields
                // applied stands in.
                takeEditedGame(describedGame(reply).value_or(m_wizard->gameInfo().withSaved(fields)));
                return;
            }
            case CallOutcome::Kind::Unknown:
                checkEdit(context, fields);
                return;
            case CallOutcome::Kind::Refused:
            case CallOutcome::Kind::NotSent:
                finishSave(context);
                tell({}, editFailedText, platform::Prompt::Closing::CancelOrOk);
                return;
            }
        },
        [this, context, fields](const platform::HttpError &error) {
            if (CallOutcome::of(error) == CallOutcome::Kind::Unknown) {
                checkEdit(context, fields);
                return;
            }
            finishSave(context);
            tell({}, editFailedText, platform::Prompt::Closing::CancelOrOk);
        });
}

void CreateGameModel::takeEditedGame(const GameInfo &game)
{
    m_wizard->setGameInfo(game);
    // The prompt has no title or text. OK opens Detail; cancel stays on the form.
    emit prompt(
        {.title = QString(),
         .message = QString(),
         .buttons = {{platform::Prompt::cancelTitle(), {}},
                     {platform::Prompt::okTitle(), [this] { emit openStep(GameWizard::Step::Detail); }}}});
}

void CreateGameModel::checkEdit(QObject *context, const GameFields &sent)
{
    setLoading(true, CallOutcome::checkingText);
    m_server.games().getGameInfoWithGameId(
        context, UrlValue::id(m_wizard->gameInfo().GameId()),
        [this, context, sent](const ServerReply &reply) {
            finishSave(context);
            const std::optional<GameInfo> game = describedGame(reply);
            if (!reply.succeeded() || !game) {
                tell({}, CallOutcome::uncheckedText, platform::Prompt::Closing::CancelOrOk);
                return;
            }
            // The form shows the game as the server holds it either way.
            if (game->holdsSaved(sent)) {
                takeEditedGame(*game);
                return;
            }
            // Setting the game reloads the form through gameInfoChanged before the failure is
            // told.
            m_wizard->setGameInfo(*game);
            tell({}, editFailedText, platform::Prompt::Closing::CancelOrOk);
        },
        [this, context](const platform::HttpError &) {
            finishSave(context);
            tell({}, CallOutcome::uncheckedText, platform::Prompt::Closing::CancelOrOk);
        });
}

// Navigation

void CreateGameModel::stepTapped(GameWizard::Step step)
{
    switch (step) {
    case GameWizard::Step::Form:
        // Already on the form.
        return;
    case GameWizard::Step::Detail:
        // Going to Detail means saving first; in View mode save only opens Detail.
        save();
        return;
    case GameWizard::Step::Route:
    case GameWizard::Step::Status:
        // Route and Status need a game on the server; before then taps on them do nothing.
        if (m_wizard->isCreated())
            emit openStep(step);
        return;
    }
}

void CreateGameModel::back()
{
    // Leaves without saving; unsaved texts are not sent.
    emit goBackToHub();
}
