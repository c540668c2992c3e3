#pragma once

#include "platform/ui/Screen.h"
#include "store/RoleModel.h"

#include <QList>

class QLabel;

namespace platform {
class ImageButton;
class ImageView;
class PagingView;
class WalletBar;
} // namespace platform

// The character screen over its RoleModel: the wallet at the top (its gold plus button opens the gold shop),
// the title bar with the back button, the carousel of the previous, current and next characters with its two
// arrows, the choice button, the white panel with the character's life, range and level digits, and the
// bottom bar with the character's small picture, the purchase button with its price icon, and the top-level
// badge. The carousel rests on its middle page: a swipe or an arrow turns the model's page, and the three
// pictures are set anew with the strip back in the middle.
class RoleViewController : public platform::Screen
{
    Q_OBJECT

public:
    // Takes the model over as its child.
    explicit RoleViewController(RoleModel *model, QWidget *parent = nullptr);

    const RoleModel &model() const { return *m_model; }

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildViews();
    void buildCarousel();
    void buildPanels();
    QLabel *addLabel(QWidget *parent, const char *name, int pixelSize, const QString &colour);
    platform::ImageButton *addImageButton(const char *name, const QString &image);
    void placeViews();
    void placeDigits();
    void updateImageView();
    void showDisplay();
    void showWallet();
    void pageTurned(int page);

    RoleModel *m_model;

    platform::ImageView *m_background = nullptr;
    platform::WalletBar *m_walletBar = nullptr;
    platform::ImageView *m_titleBar = nullptr;
    QLabel *m_titleLabel = nullptr;
    platform::ImageButton *m_backButton = nullptr;
    platform::PagingView *m_carousel = nullptr;
    // Previous, current and next.
    QList<platform::ImageView *> m_pages;
    platform::ImageButton *m_leftButton = nullptr;
    platform::ImageButton *m_rightButton = nullptr;
    platform::ImageButton *m_selectButton = nullptr;
    QWidget *m_infoPanel = nullptr;
    QLabel *m_lifeLabel = nullptr;
    QLabel *m_rangeLabel = nullptr;
    QLabel *m_levelLabel = nullptr;
    QList<platform::ImageView *> m_digitViews;
    platform::ImageView *m_bottomBar = nullptr;
    platform::ImageView *m_thumbnail = nullptr;
    platform::ImageButton *m_purchaseButton = nullptr;
    platform::ImageView *m_priceIcon = nullptr;
    platform::ImageView *m_topLevelImage = nullptr;
    QLabel *m_topLevelLabel = nullptr;
};
