/*
 * Serves the level rows from GameLevel::all() and turns a create tag into a game-form request for
 * that level; back only emits the signal that returns to the hub.
 */
#include "games/LevelModel.h"

LevelModel::LevelModel(QObject *parent) : ScreenModel(parent) {}

LevelModel::Row LevelModel::rowAt(int index) const
{
    if (index < 0 || index >= count())
        return {};
    const GameLevel &level = GameLevel::all().at(index);
    // Picture names are 1-based: index 0 gives level_medal_1.png and level_name_1.png.
    return {.medalImage = QStringLiteral("level_medal_%1.png").arg(index + 1),
            .nameImage = QStringLiteral("level_name_%1.png").arg(index + 1),
            .prizes = level.no1Str(),
            .diamonds = QString::number(level.diamonds())};
}

void LevelModel::createGame(int tag)
{
    if (tag < 1 || tag > count())
        return;
    emit openGameForm(GameFormSetup{GameWizard::forNewGame(GameLevel::all().at(tag - 1))});
}

void LevelModel::back()
{
    emit goBackToHub();
}
