#pragma once

#include "platform/ui/Screen.h"
#include "run/CombinePowerModel.h"

class CombineTableViewCell;
class QLabel;

namespace platform {
class ImageButton;
class RowList;
class WalletBar;
} // namespace platform

// The last step of setting up a free run, shown over its CombinePowerModel: the wallet with the three shops'
// buttons, the friends to pick from, and the start button, which turns bright once a friend is chosen. The
// model's destinations open the run screen and the three shops with typed arguments.
class CombinePowerViewController : public platform::Screen
{
    Q_OBJECT

public:
    // Takes the model over as its child.
    explicit CombinePowerViewController(CombinePowerModel *model, QWidget *parent = nullptr);

    const CombinePowerModel &model() const { return *m_model; }
    ShopCatalogue bigArray() const { return m_model->setup().catalogue; }
    // The chosen distance in metres.
    int levelLength() const { return m_model->setup().levelLength; }

    // Row tap: that friend's power joins the run.
    void chooseFriendAtRow(int row);
    void startRunningBtnClick();
    void backToHomeBtnClick();
    void goGoldShopBtnClick();
    void goDiamondsBtnClick();
    void toPowerShopBtnClick();

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildViews();
    void placeViews();
    void getFontWithScale();
    void showWallet();
    void fillRow(CombineTableViewCell *cell, const CombinePowerModel::Row &row) const;
    void showChoice(int row);
    void openShop(shop::EntryIndex which, const ShopArguments &arguments);

    CombinePowerModel *m_model;

    QWidget *m_background = nullptr;
    platform::ImageButton *m_backBtn = nullptr;
    platform::WalletBar *m_walletBar = nullptr;
    QLabel *m_friendCombineLabel = nullptr;
    platform::RowList *m_tableView = nullptr;
    platform::ImageButton *m_startBtn = nullptr;
};
