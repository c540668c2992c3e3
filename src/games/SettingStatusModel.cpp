/*
 * Holds the status step's rules over the shared GameWizard. The rows, the QR link and the button
 * title are read from the wizard's current game on every call, and the wizard's gameInfoChanged is
 * relayed as gameChanged so the view reads them again. A start runs through startGame, optionally
 * checkStation, then finishStatusRequest, and takeStarted writes the started game into the wizard.
 * The status and ranking calls each have their own LatestRequest, and updateLoading merges both
 * into one loading state.
 */
#include "games/SettingStatusModel.h"

#include "model/GameStationReply.h"
#include "net/CallOutcome.h"
#include "net/HttpRequest.h"
#include "util/CreateQRCode.h"

namespace {

using Step = GameWizard::Step;

const QString notice = QStringLiteral("提示");
const QString noDetails = QStringLiteral("无法获得比赛详情");

// Stage values compared with GameInfo::Station(). Any other value falls to the default branches,
// which treat the game as ended.
constexpr qint64 beingSetUp = 1;
constexpr qint64 started = 2;

} // namespace

SettingStatusModel::SettingStatusModel(const GameStatusSetup &setup, const HttpRequest &server,
                                       QObject *parent)
    : ScreenModel(parent), m_wizard(setup.wizard), m_server(server)
{
    connect(m_wizard.get(), &GameWizard::gameInfoChanged, this, &SettingStatusModel::gameChanged);
}

QStringList SettingStatusModel::rows() const
{
    // Five entries whose order must match the view's five labels, which take them by index.
    return {game().GameName(), game().GameDate(), game().Creater(),
            QStringLiteral("%1人").arg(game().BCount()), game().Intro()};
}

QString SettingStatusModel::qrLink() const
{
    // The link stays empty until the wizard reports the game created. An empty link makes the view
    // hide the QR button.
    if (!m_wizard->isCreated())
        return {};
    return CreateQRCode().qrCodeWithString(QStringLiteral("Game"), UrlValue::id(game().GameId()));
}

QString SettingStatusModel::statusButtonTitle() const
{
    switch (game().Station()) {
    case beingSetUp:
        return QStringLiteral("设置开始");
    case started:
        // takeStarted sets m_startedHere before the wizard change, so the re-read after a start
        // made here already gets the ended title. A game started elsewhere reads as in progress.
        return m_startedHere ? QStringLiteral("设置结束") : QStringLiteral("设置中");
    default:
        return QStringLiteral("设置结束");
    }
}

bool SettingStatusModel::stationWasSet(const ServerReply &reply)
{
    return GameStationReply::setIn(reply.data()).value_or(reply.succeeded());
}

std::optional<Step> SettingStatusModel::stepOpenedBy(Step tapped)
{
    switch (tapped) {
    case Step::Form:
    case Step::Detail:
        // Detail opens nothing of its own from this step: a tap on Form or on Detail opens the
        // form step.
        return Step::Form;
    case Step::Route:
        return Step::Route;
    case Step::Status:
        return std::nullopt;
    }
    return std::nullopt;
}

void SettingStatusModel::updateLoading()
{
    // The spinner stays while either request is pending. Its text switches to the checking text
    // only while a lost start is being re-read.
    setLoading(m_statusRequest.isPending() || m_rankingRequest.isPending(),
               m_checkingStatus ? CallOutcome::checkingText : defaultLoadingText());
}

// Status

void SettingStatusModel::changeStatus()
{
    switch (game().Station()) {
    case beingSetUp:
        if (!m_statusRequest.isPending())
            startGame();
        return;
    case started:
        return;
    default:
        tell(notice, QStringLiteral("设置已结束"), platform::Prompt::Closing::CancelOrOk);
    }
}

void SettingStatusModel::startGame()
{
    // The context from start is captured by both callbacks and handed on to checkStation or
    // finishStatusRequest. Whichever path ends the call therefore finishes the same request slot.
    QObject *context = m_statusRequest.start();
    updateLoading();
    m_server.games().setGameStationWithGameId(
        context, UrlValue::id(game().GameId()), started,
        [this, context](const ServerReply &reply) {
            // An Unknown outcome means the reply cannot tell whether the stage changed. The
            // request stays pending, and the game is re-read with the same context instead of
            // reporting a failure.
            if (CallOutcome::of(reply, "SetGameStation") == CallOutcome::Kind::Unknown) {
                checkStation(context);
                return;
            }
            finishStatusRequest(context);
            if (!stationWasSet(reply)) {
                tellStatusFailed();
                return;
            }
            takeStarted(game().withStation(started));
        },
        [this, context](const platform::HttpError &error) {
            if (CallOutcome::of(error) == CallOutcome::Kind::Unknown) {
                checkStation(context);
                return;
            }
            finishStatusRequest(context);
            tellStatusFailed();
        });
}

void SettingStatusModel::checkStation(QObject *context)
{
    // Set before updateLoading so the spinner shows the checking text. finishStatusRequest clears
    // it on every outcome of the check.
    m_checkingStatus = true;
    updateLoading();
    m_server.games().getGameInfoWithGameId(
        context, UrlValue::id(game().GameId()),
        [this, context](const ServerReply &reply) {
            finishStatusRequest(context);
            const std::optional<GameInfo> held = GameInfo::fromData(reply.data());
            // A failed envelope, an unreadable body or a game with another id all count as
            // unconfirmed. In each of these cases the wizard's game is left as it was.
            if (!reply.succeeded() || !held || held->GameId() != game().GameId()) {
                tell(notice, CallOutcome::uncheckedText);
                return;
            }
            if (held->Station() == started) {
                takeStarted(*held);
                return;
            }
            // The steps show the game as the server holds it, whichever stage that is.
            m_wizard->setGameInfo(*held);
            tellStatusFailed();
        },
        [this, context](const platform::HttpError &) {
            finishStatusRequest(context);
            tell(notice, CallOutcome::uncheckedText);
        });
}

void SettingStatusModel::finishStatusRequest(QObject *context)
{
    m_statusRequest.finish(context);
    // Every callback of the start and of the check passes through here, so the checking flag
    // cannot outlive the request.
    m_checkingStatus = false;
    updateLoading();
}

void SettingStatusModel::takeStarted(const GameInfo &held)
{
    // Before the wizard tells the steps, so that the button reads the start's own title.
    m_startedHere = true;
    m_wizard->setGameInfo(held);
}

void SettingStatusModel::tellStatusFailed()
{
    tell(notice, QStringLiteral("设置状态失败"), platform::Prompt::Closing::CancelOrOk);
}

// Ranking, step bar and back

void SettingStatusModel::showRanking()
{
    if (m_rankingRequest.isPending())
        return;
    // With no players joined, nothing is requested and the player is told there are no details.
    if (game().BCount() == 0) {
        tell(QString(), noDetails);
        return;
    }
    QObject *context = m_rankingRequest.start();
    updateLoading();
    m_server.games().getGameInfoWithGameId(
        context, UrlValue::id(game().GameId()),
        [this, context](const ServerReply &reply) {
            m_rankingRequest.finish(context);
            updateLoading();
            // A reply that holds no readable game still opens the ranking, with the wizard's
            // current game in its place. Only a transport error tells the player there are no
            // details.
            emit openRanking(
                {.gameID = game().GameId(), .gameInfo = GameInfo::fromData(reply.data()).value_or(game())});
        },
        [this, context](const platform::HttpError &) {
            m_rankingRequest.finish(context);
            updateLoading();
            tell(QString(), noDetails);
        });
}

void SettingStatusModel::tapStep(Step step)
{
    // stepOpenedBy returns none for the Status button, so a tap on this step's own button emits
    // nothing.
    if (const std::optional<Step> opened = stepOpenedBy(step))
        emit openStep(*opened);
}

void SettingStatusModel::back()
{
    emit goBackToGames();
}
