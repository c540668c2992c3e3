#pragma once

#include "games/GameInfoModel.h"
#include "platform/ui/Screen.h"

#include <QList>

class QLabel;
class QLineEdit;

namespace platform {
class ImageButton;
class ImageView;
class ScreenSpinner;
} // namespace platform

// A game's information over its GameInfoModel: the invitation picture, the password box (for a game with a
// password), the game's details, and the exit, ranking and join buttons. The model's destinations open the
// race, the ranking and the together-run hub; its loading shows as a spinner in the middle of the screen.
class GameInfoViewController : public platform::Screen
{
    Q_OBJECT

public:
    // Takes the model over as its child.
    explicit GameInfoViewController(GameInfoModel *model, QWidget *parent = nullptr);

    const GameInfoModel &model() const { return *m_model; }

    void joinGameBtnClick();
    void gameDetailBtnClick();
    void exitBtnClick();

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;
    void showLoading(bool loading) override;

private:
    // A row of the details: its title and value, the arrow after the value, and the line under it.
    struct DetailRow
    {
        QLabel *title;
        QLabel *value;
        platform::ImageView *icon;
        platform::ImageView *line;
    };

    void buildViews();
    platform::ImageButton *addButton(const char *outlet, const QString &image, const QString &title);
    QLabel *addWhiteLabel(const char *outlet, int pixelSize, Qt::Alignment alignment);
    void placeViews();
    void showDetails();
    void showJoinButton();

    GameInfoModel *m_model;

    QLabel *m_titleLabel = nullptr;
    platform::ImageButton *m_exitBtn = nullptr;
    platform::ImageView *m_codeImageView = nullptr;
    QLabel *m_codeLabel = nullptr;
    platform::ImageView *m_passwordBox = nullptr;
    QLineEdit *m_passwordField = nullptr;
    QList<DetailRow> m_rows;
    platform::ImageButton *m_gameDetailBtn = nullptr;
    platform::ImageButton *m_joinGameBtn = nullptr;
    platform::ScreenSpinner *m_progressView = nullptr;
};
