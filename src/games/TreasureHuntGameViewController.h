#pragma once

#include "games/HuntGameCollectionViewLayout.h"
#include "games/TreasureHuntGameModel.h"
#include "platform/ui/Screen.h"

#include <array>

class GameTableViewCell;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class ImageButton;
class ScreenSpinner;
class PagingView;
class RowList;
} // namespace platform

// The games screen over its TreasureHuntGameModel: three tab buttons (tags 1, 2, 3: joined, created,
// search) over three pages side by side, laid out by HuntGameCollectionViewLayout for the screen's width. A
// tab slides the pages to its own and is marked selected; a swipe moves the pages only. The search page has
// the search field and its button (Enter searches too); a tap on the screen's background ends editing. The
// model's destinations are pushed; a search shows the loop spinner until it ends.
class TreasureHuntGameViewController : public platform::Screen
{
    Q_OBJECT

public:
    using Page = TreasureHuntGameModel::Page;

    // Takes the model over as its child.
    explicit TreasureHuntGameViewController(TreasureHuntGameModel *model, QWidget *parent = nullptr);

    const TreasureHuntGameModel &model() const { return *m_model; }

    // The tab of that tag was tapped.
    void btnClick(int tag);
    void backBtnClick();
    void addGameBtnClick();
    void searchBtnClick();

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void showLoading(bool loading) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void connectModel();
    void buildViews();
    void buildPages();
    void placeViews();
    platform::RowList *table(Page page) const;
    void fillRow(GameTableViewCell &cell, Page page, int index) const;
    void showSelectedPage(Page page);
    void showGames(Page page);
    void endEditing();

    TreasureHuntGameModel *m_model;
    HuntGameCollectionViewLayout m_layout{0};

    platform::ImageButton *m_backBtn = nullptr;
    QLabel *m_titleLabel = nullptr;
    platform::ImageButton *m_addGameBtn = nullptr;
    // By tag - 1.
    std::array<QPushButton *, HuntGameCollectionViewLayout::itemCount> m_tabButtons{};
    platform::PagingView *m_collectionView = nullptr;
    std::array<platform::RowList *, HuntGameCollectionViewLayout::itemCount> m_tables{};
    QLineEdit *m_searchBar = nullptr;
    QPushButton *m_searchButton = nullptr;
    platform::ScreenSpinner *m_progressView = nullptr;
};
