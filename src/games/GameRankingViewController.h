#pragma once

#include "games/GameRankingModel.h"
#include "platform/ui/Screen.h"

class GameRankingTableViewCell;
class QLabel;

namespace platform {
class ImageButton;
class ImageView;
class RowList;
class ScreenSpinner;
} // namespace platform

// A game's ranking over its GameRankingModel: the title, the back and refresh buttons, and one row per
// player. The refresh button turns for a second before the model asks again; the model's loading shows as a
// spinner in the middle of the screen.
class GameRankingViewController : public platform::Screen
{
    Q_OBJECT

public:
    // Takes the model over as its child.
    explicit GameRankingViewController(GameRankingModel *model, QWidget *parent = nullptr);

    const GameRankingModel &model() const { return *m_model; }

    void backBtnClick();
    void refreshButtonClick();

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;
    void showLoading(bool loading) override;

private:
    void buildViews();
    void placeViews();
    void fillRow(GameRankingTableViewCell &cell, const GameRankingModel::Row &row) const;

    GameRankingModel *m_model;

    platform::ImageButton *m_backBtn = nullptr;
    QLabel *m_gameRankLabel = nullptr;
    platform::ImageButton *m_refreshButton = nullptr;
    platform::ImageView *m_refreshImage = nullptr;
    platform::RowList *m_tableView = nullptr;
    platform::ScreenSpinner *m_progressView = nullptr;
};
