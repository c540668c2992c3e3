#include "games/GameInfoModel.h"

#include "net/HttpRequest.h"
#include "net/ServerValue.h"

namespace {

const QString warning = QStringLiteral("警告");
const QString noDetails = QStringLiteral("无法获得比赛详情");

} // namespace

GameInfoModel::GameInfoModel(const GameInfoSetup &setup, const HttpRequest &server, QObject *parent)
    : ScreenModel(parent), m_server(server), m_gameInfo(setup.gameInfo), m_joined(setup.joined),
      m_showsPasswordBox(setup.gameInfo.hasPassword())
{}

QList<GameInfoModel::Row> GameInfoModel::rows() const
{
    return {{QStringLiteral("比赛名称"), m_gameInfo.GameName()},
            {QStringLiteral("比赛时间"), m_gameInfo.GameDate()},
            {QStringLiteral("举办方"), m_gameInfo.Creater()},
            {QStringLiteral("人数限制"), QString::number(m_gameInfo.PCount())},
            {QStringLiteral("比赛介绍"), m_gameInfo.Intro()}};
}

QString GameInfoModel::joinButtonImage() const
{
    return m_joined ? QStringLiteral("按钮_12.png") : QStringLiteral("按钮_19.png");
}

QString GameInfoModel::joinButtonTitle() const
{
    return m_joined ? QStringLiteral("开始比赛") : QStringLiteral("加入比赛");
}

RunStart GameInfoModel::runStart() const
{
    return RunStart::gameRace(QString::number(m_gameInfo.GameId()));
}

void GameInfoModel::updateLoading()
{
    setLoading(m_joinRequest.isPending() || m_refreshRequest.isPending() || m_rankingRequest.isPending());
}

void GameInfoModel::tell(const QString &title, const QString &message)
{
    emit prompt({.title = title, .message = message, .buttons = {{platform::Prompt::okTitle(), {}}}});
}

// Join

void GameInfoModel::joinGame(const QString &password)
{
    if (m_joinRequest.isPending())
        return;
    if (m_joined) {
        emit openRun(runStart());
        return;
    }
    QObject *context = m_joinRequest.start();
    updateLoading();
    m_server.games().joinGameWithGameId(
        context, m_gameInfo.value("GameId"), m_showsPasswordBox ? password : QString(),
        [this, context](const ServerReply &reply) {
            m_joinRequest.finish(context);
            updateLoading();
            takeJoinReply(reply);
        },
        [this, context](const platform::HttpError &) {
            m_joinRequest.finish(context);
            updateLoading();
            tell(QString(), QStringLiteral("加载错误"));
        });
}

void GameInfoModel::takeJoinReply(const ServerReply &reply)
{
    // "Success" as 1, "1" or true alike.
    m_joined = reply.succeeded();
    if (!ServerValue::isNone(reply.data()))
        refreshGameInfo();
    if (!m_joined) {
        tellRefusal(ServerValue::toText(reply.errMsg()));
        return;
    }
    emit joinedChanged();
    emit prompt({.title = QString(),
                 .message = QStringLiteral("加入成功"),
                 .buttons = {{platform::Prompt::cancelTitle(), {}}, {platform::Prompt::okTitle(), {}}},
                 .tag = joinedPromptTag});
}

void GameInfoModel::tellRefusal(const QString &errMsg)
{
    // The server decides whether a password opens the game; a refusal for another reason (a full game, an
    // ended one) must not read as a wrong password.
    if (m_gameInfo.hasPassword() && (errMsg.isEmpty() || errMsg.contains(QStringLiteral("密码")))) {
        emit prompt({.title = warning,
                     .message = QStringLiteral("密码不正确"),
                     .buttons = {{platform::Prompt::cancelTitle(), {}}, {platform::Prompt::okTitle(), {}}}});
        return;
    }
    tell(warning, errMsg.isEmpty() ? QStringLiteral("加入失败") : errMsg);
}

void GameInfoModel::refreshGameInfo()
{
    QObject *context = m_refreshRequest.start();
    updateLoading();
    m_server.games().getGameInfoWithGameId(
        context, m_gameInfo.value("GameId"),
        [this, context](const ServerReply &reply) {
            m_refreshRequest.finish(context);
            updateLoading();
            // A reply without a game keeps the record, and its id.
            const QJsonValue data = reply.data();
            if (!data.isObject())
                return;
            m_gameInfo = GameInfo(data);
            emit gameInfoChanged();
        },
        [this, context](const platform::HttpError &) {
            // The record shown stays.
            m_refreshRequest.finish(context);
            updateLoading();
        });
}

// Ranking and exit

void GameInfoModel::showRanking()
{
    if (m_rankingRequest.isPending())
        return;
    if (m_gameInfo.BCount() == 0) {
        tell(QString(), noDetails);
        return;
    }
    QObject *context = m_rankingRequest.start();
    updateLoading();
    m_server.games().getGameInfoWithGameId(
        context, m_gameInfo.value("GameId"),
        [this, context](const ServerReply &reply) {
            m_rankingRequest.finish(context);
            updateLoading();
            const QJsonValue data = reply.data();
            emit openRanking(
                {.gameID = m_gameInfo.GameId(), .gameInfo = data.isObject() ? GameInfo(data) : m_gameInfo});
        },
        [this, context](const platform::HttpError &) {
            m_rankingRequest.finish(context);
            updateLoading();
            tell(QString(), noDetails);
        });
}

void GameInfoModel::exit()
{
    emit goBackToHub();
}
