/*
 * Keeps the three games lists and their request trackers in arrays indexed by slot(page), and
 * turns tab choices, searches and row taps into server calls and navigation signals. selectPage
 * empties a list page and calls fetchList, search clears and fills the search page, and each reply
 * replaces its page's list through setGames, which emits gamesChanged so the screen reloads that
 * table. Each call takes a context from its page's LatestRequest and hands it back through finish
 * in its callbacks, and appeared asks again for the selected list page after the first appearance.
 */
#include "games/TreasureHuntGameModel.h"

#include "net/HttpRequest.h"

namespace {

const QString loadFailed = QStringLiteral("加载错误");
const QString nothingFound = QStringLiteral("暂时没有与您搜索的相关内容");

// Searches look in one region, and at the first page of what they find.
const QString searchCountry = QStringLiteral("中国");
const QString searchProvince = QStringLiteral("广东省");
const QString searchCity = QStringLiteral("深圳市");
constexpr qint64 searchPage = 1;

} // namespace

TreasureHuntGameModel::TreasureHuntGameModel(const HttpRequest &server, QObject *parent)
    : ScreenModel(parent), m_server(server)
{}

// Each field is a fixed label joined to the game's value, and BCount is shown as its bare number,
// so a BCount of 12 reads "12".
TreasureHuntGameModel::Row TreasureHuntGameModel::rowOf(const GameInfo &game)
{
    return {.gameName = QStringLiteral("比赛名称:") + game.GameName(),
            .gameDate = QStringLiteral("日期:") + game.GameDate(),
            .persons = QStringLiteral("可参赛:%1人").arg(game.PCount()),
            .didCount = QString::number(game.BCount()),
            .address = QStringLiteral("地址:") + game.Address()};
}

const QList<GameInfo> &TreasureHuntGameModel::games(Page page) const
{
    // std::array::at checks its index, so a Page value outside 1 to 3 throws std::out_of_range
    // rather than reading past the lists.
    return m_games.at(slot(page));
}

void TreasureHuntGameModel::setGames(Page page, const QList<GameInfo> &games)
{
    m_games.at(slot(page)) = games;
    emit gamesChanged(page);
}

void TreasureHuntGameModel::load()
{
    selectPage(Page::Joined);
}

void TreasureHuntGameModel::appeared()
{
    // The first appearance follows load(), which asked already.
    if (m_shownBefore && m_selectedPage != Page::Search)
        fetchList(m_selectedPage);
    // Unlike selectPage, the refetch in appeared does not empty the list first, so the old games
    // stay shown until the reply replaces them, and stay after a failure.
    m_shownBefore = true;
}

void TreasureHuntGameModel::selectPage(Page page)
{
    m_selectedPage = page;
    emit pageSelected(page);
    if (page == Page::Search)
        return;
    // The page is emptied before asking, so gamesChanged fires twice: once with no games and once
    // with the reply.
    setGames(page, {});
    fetchList(page);
}

void TreasureHuntGameModel::fetchList(Page page)
{
    // The reference points into m_requests, a member, and the callbacks below capture it alongside
    // this.
    platform::LatestRequest &request = m_requests.at(slot(page));
    QObject *context = request.start();
    // page is captured by value, so a joined-games reply lands in the joined slot even if the
    // player switched tabs while it was on its way.
    const auto completed = [this, page, context, &request](const ServerReply &reply) {
        request.finish(context);
        setGames(page, GameInfo::listFromJson(reply.data()));
    };
    // A failed fetch leaves the page as it was: empty after selectPage, or the previous list after
    // appeared.
    const auto failed = [this, context, &request](const platform::HttpError &) {
        request.finish(context);
        emit error(loadFailed);
    };
    // Page::Search never gets here, since selectPage returns first and appeared skips it; any page
    // other than Joined asks for the created games.
    if (page == Page::Joined)
        m_server.games().getDidAddGameWithCompleted(context, completed, failed);
    else
        m_server.games().getTheCreatedGameWithCompleted(context, completed, failed);
}

void TreasureHuntGameModel::search(const QString &gameName)
{
    // Clearing first means a failed or empty search leaves the page empty, not showing the
    // previous results.
    setGames(Page::Search, {});
    platform::LatestRequest &request = m_requests.at(slot(Page::Search));
    QObject *context = request.start();
    // Only a search shows loading; list fetches run without it.
    setLoading(true);
    m_server.games().searchTheCreatedGameWithGameName(
        context, gameName, searchCountry, searchProvince, searchCity, searchPage,
        [this, context, &request](const ServerReply &reply) {
            request.finish(context);
            setLoading(false);
            takeSearchReply(reply);
        },
        [this, context, &request](const platform::HttpError &) {
            request.finish(context);
            setLoading(false);
            tell({}, loadFailed);
        });
}

void TreasureHuntGameModel::takeSearchReply(const ServerReply &reply)
{
    const QList<GameInfo> found = GameInfo::listFromJson(reply.data());
    // An empty result is prompted instead of stored, and the page stays as the clearing at the
    // start of search left it.
    if (found.isEmpty()) {
        tell({}, nothingFound);
        return;
    }
    setGames(Page::Search, found);
}

void TreasureHuntGameModel::selectGame(Page page, int row)
{
    const QList<GameInfo> &list = games(page);
    // Taps on rows outside the current list are ignored.
    if (row < 0 || row >= list.size())
        return;
    const GameInfo &game = list.at(row);
    switch (page) {
    case Page::Joined:
        emit openGameInfo({.gameInfo = game, .joined = true});
        return;
    case Page::Search:
        emit openGameInfo({.gameInfo = game});
        return;
    case Page::Created:
        // Station 1 opens the form, and Stations 2 and 3 open the status screen, both set up from
        // the same game.
        switch (game.Station()) {
        case 1:
            emit openGameForm({GameWizard::forCreatedGame(game)});
            return;
        case 2:
        case 3:
            emit openGameStatus({GameWizard::forCreatedGame(game)});
            return;
        default:
            // A game in no known stage leads nowhere.
            return;
        }
    }
}

void TreasureHuntGameModel::addGame()
{
    // The levels screen opens with a default GameLevels.
    emit openGameLevels({});
}

void TreasureHuntGameModel::back()
{
    emit goBack();
}
