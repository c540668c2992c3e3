#pragma once

#include "games/LevelModel.h"
#include "platform/ui/Screen.h"

#include <QList>

class LevelTableViewCell;
class QLabel;

namespace platform {
class ImageButton;
class RowList;
} // namespace platform

// The level screen over its LevelModel: the back button, the title and one row per level, each with its
// create button (tag: the row's index + 1), which pushes the game form for a new game at that level. Back
// pops to the together-run hub. A tap on a row outside its button does nothing.
class LevelViewController : public platform::Screen
{
    Q_OBJECT

public:
    // Takes the model over as its child.
    explicit LevelViewController(LevelModel *model, QWidget *parent = nullptr);

    const LevelModel &model() const { return *m_model; }
    QList<LevelTableViewCell *> cells() const;

    void createButtonClick(int tag);
    void backBtnClick();

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildViews();
    void fillCell(LevelTableViewCell &cell, int row);
    void placeViews();

    LevelModel *m_model;

    platform::ImageButton *m_backBtn = nullptr;
    QLabel *m_titleLabel = nullptr;
    platform::RowList *m_tableView = nullptr;
};
