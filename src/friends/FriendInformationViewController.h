#pragma once

#include "friends/FriendInformationModel.h"
#include "platform/ui/Screen.h"

#include <QList>

class CustomProgressView;
class QLabel;
class QScrollArea;

namespace platform {
class ImageButton;
class ImageView;
} // namespace platform

// Another player's card over its FriendInformationModel: the head, name, sex and level in the header strip
// with the add button at its end, and under it a scrolling column of the best score in digit pictures, the
// character with its three bars and the nine achievements. The figures are drawn afresh each time the card
// comes into view (the best score's row replaced, not added to); the back button returns to the main menu.
class FriendInformationViewController : public platform::Screen
{
    Q_OBJECT

public:
    // Takes the model over as its child.
    explicit FriendInformationViewController(FriendInformationModel *model, QWidget *parent = nullptr);

    const FriendInformationModel &model() const { return *m_model; }

    void addFriendBtnClick();
    void backBtnClick();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // A block of the column: its ground, the bullet on the line, and its title picture with the title.
    struct Block
    {
        platform::ImageView *ground;
        platform::ImageView *bullet;
        platform::ImageView *titleImage;
        QLabel *title;
    };
    // A character value: its icon, label and bar.
    struct RoleRow
    {
        platform::ImageView *icon;
        QLabel *label;
        CustomProgressView *bar;
    };
    // An achievement: its icon, the strip under it and the strip's label.
    struct Achievement
    {
        platform::ImageView *icon;
        platform::ImageView *strip;
        QLabel *label;
    };

    void buildViews();
    void buildColumn();
    Block addBlock(const QString &ground, const QString &title);
    QLabel *addLabel(QWidget *parent, const char *name, int pixelSize, const QString &colour);
    void placeViews();
    void placeColumn(int width);
    void showFigures();
    void showBestScore();
    void showAddButton();

    FriendInformationModel *m_model;

    platform::ImageView *m_background = nullptr;
    platform::ImageView *m_panel = nullptr;
    platform::ImageView *m_headerStrip = nullptr;
    platform::ImageView *m_headFrame = nullptr;
    platform::ImageView *m_headView = nullptr;
    platform::ImageView *m_sexIcon = nullptr;
    QLabel *m_nickNameLabel = nullptr;
    CustomProgressView *m_levelBar = nullptr;
    QLabel *m_levelLabel = nullptr;
    platform::ImageButton *m_addFriendButton = nullptr;
    platform::ImageButton *m_backButton = nullptr;

    QScrollArea *m_scrollView = nullptr;
    QWidget *m_content = nullptr;
    platform::ImageView *m_line = nullptr;
    QList<Block> m_blocks;
    platform::ImageView *m_characterView = nullptr;
    QList<RoleRow> m_roleRows;
    QList<Achievement> m_achievements;
    // The best score's digit pictures, made anew on each appearance.
    QWidget *m_digitRow = nullptr;
};
