#pragma once

#include "games/CreateGameModel.h"
#include "platform/ui/Screen.h"
#include "util/CustomAlertView.h"
#include "util/CustomAlertViewDelegate.h"

#include <QPointer>

class DateTableViewCell;
class GameDetailTableViewCell;
class GameStepsView;
class PublicGameTableViewCell;
class QLabel;

namespace platform {
class ImageButton;
class ListRow;
class RowList;
} // namespace platform

// The game form over its CreateGameModel: the back button, the ten rows (text rows, the date row whose button
// opens the date box, the public-choice row), the save button `nextBtn` and the wizard's step bar with this
// step selected. Every change the player makes goes to the model at once and the rows are filled from it, so
// rows built again show what was typed and picked. The password field puts back its last accepted text when
// the model refuses a change; the return key puts the keyboard away. The model's steps open through the
// step bar's openStep; back pops to the together-run hub.
class CreateGameViewController : public platform::Screen, public CustomAlertViewDelegate
{
    Q_OBJECT

public:
    using Row = CreateGameModel::Row;

    // Takes the model over as its child.
    explicit CreateGameViewController(CreateGameModel *model, QWidget *parent = nullptr);

    const CreateGameModel &model() const { return *m_model; }
    GameStepsView *stepsView() const { return m_stepsView; }
    // The cells as the table last built them, by row.
    GameDetailTableViewCell *textCell(Row row) const;
    DateTableViewCell *dateCell() const;
    PublicGameTableViewCell *publicCell() const;
    // The date box while it is shown.
    CustomAlertView *dateBox() const { return m_dateBox; }

    // Builds every row afresh from the model, as a table reloading its data.
    void reloadData();

    void showDateBtnClick();
    void createBtnClick();
    void buttonsOfButtomClick(GameWizard::Step step);
    void backButtonClick();
    void doSomething(CustomAlertView *alertView, int clickedButtonAtIndex) override;

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildViews();
    platform::ListRow *makeCell(Row row);
    void fillCell(platform::ListRow &cell, Row row);
    void showMode();
    void placeViews();

    CreateGameModel *m_model;

    platform::ImageButton *m_backBtn = nullptr;
    QLabel *m_titleLabel = nullptr;
    platform::RowList *m_tableView = nullptr;
    platform::ImageButton *m_nextBtn = nullptr;
    GameStepsView *m_stepsView = nullptr;
    QPointer<CustomAlertView> m_dateBox;
};
