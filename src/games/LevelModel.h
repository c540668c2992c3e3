#pragma once

#include "model/GameFormSetup.h"
#include "model/GameLevel.h"
#include "platform/ui/ScreenModel.h"

#include <QList>
#include <QString>

// The level screen without its widgets: the five levels a new game can be created at, one row each, and the
// create button of each row, which opens the game form for a new game at that level.
class LevelModel : public platform::ScreenModel
{
    Q_OBJECT

public:
    // What a level's row shows.
    struct Row
    {
        // The level's medal and its name with its player limit, as pictures.
        QString medalImage;
        QString nameImage;
        // The prizes of its best places.
        QString prizes;
        // Its diamond figure.
        QString diamonds;

        friend bool operator==(const Row &, const Row &) = default;
    };

    explicit LevelModel(QObject *parent = nullptr);

    int count() const { return int(GameLevel::all().size()); }
    // The row of the level at that index (0 to 4); an index out of range gives an empty row.
    Row rowAt(int index) const;

    // The create button of the row whose tag is the row's index + 1; another tag does nothing.
    void createGame(int tag);
    void back();

signals:
    void openGameForm(const GameFormSetup &setup);
    void goBackToHub();
};
