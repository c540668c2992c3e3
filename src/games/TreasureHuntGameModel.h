#pragma once

#include "model/GameFormSetup.h"
#include "model/GameInfo.h"
#include "model/GameInfoSetup.h"
#include "model/GameLevels.h"
#include "model/GameStatusSetup.h"
#include "platform/http/LatestRequest.h"
#include "platform/ui/ScreenModel.h"

#include <QList>
#include <QString>
#include <array>

class HttpRequest;
class ServerReply;

// The games screen's rules, apart from its widgets: three lists of games, one per page (the games the player
// joined, the games the player created, the games found by a search), the tab selected, and where a tap
// leads.
//
// Selecting the joined or created tab empties that page and asks the server for it afresh; each list is
// replaced by the reply it asked for, and only the latest request of a list is heard, so quick taps or
// searches never show a game twice. A list that fails to load says "加载错误" rather than look like no games.
// A search (waiting shown as loading) sends its text with the fixed region 中国 广东省 深圳市, page 1; a
// search that fails or finds nothing is told in a prompt and leaves its page empty. When the screen comes
// back on top after a screen it opened, the selected list page is asked for again, so a game joined or
// created meanwhile shows; the search page keeps its results.
//
// A row tap says which screen opens next with its values; the model never knows the screens.
class TreasureHuntGameModel : public platform::ScreenModel
{
    Q_OBJECT

public:
    // The pages, numbered as their tabs' tags.
    enum class Page
    {
        Joined = 1,
        Created = 2,
        Search = 3,
    };

    // What the row of a game shows.
    struct Row
    {
        QString gameName; // "比赛名称:<GameName>"
        QString gameDate; // "日期:<GameDate>"
        QString persons;  // "可参赛:<PCount>人"
        QString didCount; // "<BCount>"
        QString address;  // "地址:<Address>"

        friend bool operator==(const Row &, const Row &) = default;
    };

    static Row rowOf(const GameInfo &game);

    explicit TreasureHuntGameModel(const HttpRequest &server, QObject *parent = nullptr);

    Page selectedPage() const { return m_selectedPage; }
    const QList<GameInfo> &games(Page page) const;
    Row rowAt(Page page, int index) const { return rowOf(games(page).value(index)); }

    // The screen was loaded: the joined tab is selected.
    void load();
    // The screen came on top; again after a screen it opened was closed.
    void appeared();

    // The player's actions.
    void selectPage(Page page);
    void search(const QString &gameName);
    void selectGame(Page page, int row);
    void addGame();
    void back();

signals:
    void pageSelected(TreasureHuntGameModel::Page page);
    // The page's list was replaced.
    void gamesChanged(TreasureHuntGameModel::Page page);

    void openGameInfo(const GameInfoSetup &setup);
    void openGameForm(const GameFormSetup &setup);
    void openGameStatus(const GameStatusSetup &setup);
    void openGameLevels(const GameLevels &levels);
    void goBack();

private:
    // The page's slot in the lists and requests.
    static int slot(Page page) { return int(page) - 1; }
    void setGames(Page page, const QList<GameInfo> &games);
    void fetchList(Page page);
    void takeSearchReply(const ServerReply &reply);

    const HttpRequest &m_server;
    Page m_selectedPage = Page::Joined;
    bool m_shownBefore = false;
    std::array<QList<GameInfo>, 3> m_games;
    std::array<platform::LatestRequest, 3> m_requests;
};
