#include "games/SettingStatusModel.h"

#include "net/CallOutcome.h"
#include "net/HttpRequest.h"
#include "net/ServerValue.h"
#include "util/CreateQRCode.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

using Step = GameWizard::Step;

const QString notice = QStringLiteral("提示");
const QString noDetails = QStringLiteral("无法获得比赛详情");

constexpr qint64 started = 2;
constexpr qint64 ended = 3;

bool isBeingSetUp(qint64 station)
{
    return station == 0 || station == 1;
}

} // namespace

SettingStatusModel::SettingStatusModel(const GameStatusSetup &setup, const HttpRequest &server,
                                       QObject *parent)
    : ScreenModel(parent), m_wizard(setup.wizard), m_server(server)
{
    connect(m_wizard.get(), &GameWizard::gameInfoChanged, this, &SettingStatusModel::gameChanged);
}

QStringList SettingStatusModel::rows() const
{
    return {game().GameName(), game().GameDate(), game().Creater(),
            QStringLiteral("%1人").arg(game().BCount()), game().Intro()};
}

QString SettingStatusModel::qrLink() const
{
    if (!m_wizard->isCreated())
        return {};
    return CreateQRCode().qrCodeWithString(QStringLiteral("Game"), game().value("GameId"));
}

QString SettingStatusModel::statusButtonTitle() const
{
    if (isChangingStatus())
        return QStringLiteral("设置中");
    return isBeingSetUp(game().Station()) ? QStringLiteral("设置开始") : QStringLiteral("设置结束");
}

bool SettingStatusModel::stationWasSet(const ServerReply &reply)
{
    const QJsonValue nested = ServerValue::at(reply.data(), QStringLiteral("Success"));
    if (ServerValue::isNone(nested))
        return reply.succeeded();
    return ServerValue::toInteger(nested) == 1;
}

std::optional<Step> SettingStatusModel::stepOpenedBy(Step tapped)
{
    switch (tapped) {
    case Step::Form:
    case Step::Detail:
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
    setLoading(m_statusRequest.isPending() || m_rankingRequest.isPending(),
               m_checkingStatus ? CallOutcome::checkingText : defaultLoadingText());
}

void SettingStatusModel::tell(const QString &title, const QString &message, bool withCancel)
{
    platform::Prompt question{.title = title, .message = message, .buttons = {}};
    if (withCancel)
        question.buttons.append({platform::Prompt::cancelTitle(), {}});
    question.buttons.append({platform::Prompt::okTitle(), {}});
    emit prompt(question);
}

// Status

void SettingStatusModel::changeStatus()
{
    if (m_statusRequest.isPending())
        return;
    const qint64 station = game().Station();
    if (isBeingSetUp(station))
        startGame();
    else if (station == started)
        endGame();
    else
        tell(notice, QStringLiteral("设置已结束"), true);
}

void SettingStatusModel::startGame()
{
    QObject *context = beginStatusRequest();
    m_server.games().GetGamePointsByGameId(
        context, game().value("GameId"),
        [this, context](const ServerReply &reply) {
            const QJsonValue points = reply.data();
            if (!points.isArray() || points.toArray().size() < minimumRoutePoints) {
                finishStatusRequest(context);
                tell(notice, QStringLiteral("未建满5个点不可上传哦..."), false);
                return;
            }
            sendStation(context, started);
        },
        [this, context](const platform::HttpError &) {
            finishStatusRequest(context);
            tellStatusFailed();
        });
}

void SettingStatusModel::endGame()
{
    // A question left open twice still ends the game once.
    const auto end = [this] {
        if (!m_statusRequest.isPending())
            sendStation(beginStatusRequest(), ended);
    };
    emit prompt({.title = notice,
                 .message = QStringLiteral("结束比赛后不能再开始，确定结束吗？"),
                 .buttons = {{platform::Prompt::cancelTitle(), {}}, {platform::Prompt::okTitle(), end}}});
}

void SettingStatusModel::sendStation(QObject *context, qint64 station)
{
    m_server.games().setGameStationWithGameId(
        context, game().value("GameId"), station,
        [this, context, station](const ServerReply &reply) {
            if (CallOutcome::of(reply, "SetGameStation") == CallOutcome::Kind::Unknown) {
                checkStation(context, station);
                return;
            }
            finishStatusRequest(context);
            if (!stationWasSet(reply)) {
                tellStatusFailed();
                return;
            }
            m_wizard->setGameInfo(game().withFields({{QStringLiteral("Station"), station}}));
        },
        [this, context, station](const platform::HttpError &error) {
            if (CallOutcome::of(error) == CallOutcome::Kind::Unknown) {
                checkStation(context, station);
                return;
            }
            finishStatusRequest(context);
            tellStatusFailed();
        });
}

void SettingStatusModel::checkStation(QObject *context, qint64 station)
{
    m_checkingStatus = true;
    updateLoading();
    m_server.games().getGameInfoWithGameId(
        context, game().value("GameId"),
        [this, context, station](const ServerReply &reply) {
            finishStatusRequest(context);
            const GameInfo held(reply.data());
            if (!reply.succeeded() || !reply.data().isObject() || held.GameId() != game().GameId()) {
                tell(notice, CallOutcome::uncheckedText, false);
                return;
            }
            // The steps show the game as the server holds it, whichever stage that is.
            m_wizard->setGameInfo(held);
            if (held.Station() != station)
                tellStatusFailed();
        },
        [this, context](const platform::HttpError &) {
            finishStatusRequest(context);
            tell(notice, CallOutcome::uncheckedText, false);
        });
}

QObject *SettingStatusModel::beginStatusRequest()
{
    QObject *context = m_statusRequest.start();
    updateLoading();
    emit statusButtonChanged();
    return context;
}

void SettingStatusModel::finishStatusRequest(QObject *context)
{
    m_statusRequest.finish(context);
    m_checkingStatus = false;
    updateLoading();
    emit statusButtonChanged();
}

void SettingStatusModel::tellStatusFailed()
{
    tell(notice, QStringLiteral("设置状态失败"), true);
}

// Ranking, step bar and back

void SettingStatusModel::showRanking()
{
    if (m_rankingRequest.isPending())
        return;
    if (game().BCount() == 0) {
        tell(QString(), noDetails, false);
        return;
    }
    QObject *context = m_rankingRequest.start();
    updateLoading();
    m_server.games().getGameInfoWithGameId(
        context, game().value("GameId"),
        [this, context](const ServerReply &reply) {
            m_rankingRequest.finish(context);
            updateLoading();
            const QJsonValue data = reply.data();
            emit openRanking(
                {.gameID = game().GameId(), .gameInfo = data.isObject() ? GameInfo(data) : game()});
        },
        [this, context](const platform::HttpError &) {
            m_rankingRequest.finish(context);
            updateLoading();
            tell(QString(), noDetails, false);
        });
}

void SettingStatusModel::tapStep(Step step)
{
    if (const std::optional<Step> opened = stepOpenedBy(step))
        emit openStep(*opened);
}

void SettingStatusModel::back()
{
    emit goBackToGames();
}
