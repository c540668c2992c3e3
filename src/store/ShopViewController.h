#pragma once

#include "platform/ui/Screen.h"
#include "store/ShopModel.h"

#include <QTimer>

class QLabel;

namespace platform {
class ImageButton;
class ImageView;
class RowList;
class WalletBar;
} // namespace platform

// A shop over its ShopModel (the gold, diamond and stamina shops are one screen with the values of the entry
// they sell): the wallet in pills at the top, whose plus buttons open the other two shops on top of this one;
// a header of a turning star, a blinking sign and the shop's name; one row per item, a tap on which buys it;
// and the back button, which returns past every shop to the screen they were opened from: the character
// screen when the shops were opened there, else the main menu.
class ShopViewController : public platform::Screen
{
    Q_OBJECT

public:
    // Takes the model over as its child.
    explicit ShopViewController(ShopModel *model, QWidget *parent = nullptr);

    const ShopModel &model() const { return *m_model; }

    void backBtnClick();

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildViews();
    void placeViews();
    void showWallet();
    void reloadRows();
    void goBack();
    void blink();

    ShopModel *m_model;

    platform::WalletBar *m_walletBar = nullptr;
    platform::ImageView *m_headerView = nullptr;
    platform::ImageView *m_fanImageView = nullptr;
    platform::ImageView *m_blinkView = nullptr;
    platform::ImageView *m_titleView = nullptr;
    platform::RowList *m_tableView = nullptr;
    platform::ImageButton *m_backButton = nullptr;
    QTimer m_blinkTimer;
    bool m_blinkLit = false;
};
