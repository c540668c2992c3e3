/*
 * Fetches a game's ranking through the server's games service and turns each row into display
 * texts. load asks at once, while refresh schedules reload after refreshDelay, and reload turns
 * the spinner on first. Both go through getRanking, whose LatestRequest lets only the newest
 * request's callbacks act. A success replaces the list and announces it; a failure withdraws any
 * earlier failure prompt before showing a new one.
 */
#include "games/GameRankingModel.h"

#include "net/HttpRequest.h"
#include "platform/ui/Timers.h"

namespace {

// The tag of the failure's prompt, so that a second failure replaces the first.
constexpr int loadFailedTag = 1;

} // namespace

GameRankingModel::GameRankingModel(const GameRankingSetup &setup, const HttpRequest &server, QObject *parent)
    : ScreenModel(parent), m_server(server), m_gameID(setup.gameID), m_gameInfo(setup.gameInfo)
{}

GameRankingModel::Row GameRankingModel::rowTexts(const GameRankingInfo &ranking)
{
    // Numbers go through arg, so a score of 120 gives "120分" and a time of 300 gives "300s"; any
    // IsFinished other than 0 counts as finished.
    return {.finalRanking = QString::number(ranking.FinalRanking()),
            .nickName = ranking.NickName(),
            .scores = QStringLiteral("%1分").arg(ranking.Scores()),
            .lengths = QStringLiteral("%1m").arg(ranking.Lengths()),
            .times = QStringLiteral("%1s").arg(ranking.Times()),
            .finished = ranking.IsFinished() != 0 ? QStringLiteral("已完成") : QStringLiteral("未完成")};
}

GameRankingModel::Row GameRankingModel::rowAt(int index) const
{
    // An index outside the list gives an empty Row rather than failing.
    if (index < 0 || index >= m_rankings.size())
        return {};
    return rowTexts(m_rankings.at(index));
}

void GameRankingModel::load()
{
    getRanking();
}

void GameRankingModel::refresh()
{
    platform::after(this, refreshDelay, [this] { reload(); });
}

void GameRankingModel::reload()
{
    setLoading(true);
    getRanking();
}

void GameRankingModel::back()
{
    emit goBack();
}

void GameRankingModel::getRanking()
{
    QObject *context = m_rankingRequest.start();
    m_server.games().getGameRankingWithGameId(
        context, m_gameID,
        [this, context](const ServerReply &reply) {
            if (!m_rankingRequest.finish(context))
                return;
            setLoading(false);
            m_rankings = GameRankingInfo::listFromJson(reply.data());
            emit rankingsChanged();
        },
        [this, context](const platform::HttpError &) {
            if (!m_rankingRequest.finish(context))
                return;
            setLoading(false);
            emit promptWithdrawn(loadFailedTag);
            tell({}, QStringLiteral("加载错误"), platform::Prompt::Closing::Ok, loadFailedTag);
        });
}
