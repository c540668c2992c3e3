#pragma once

#include "games/GameSummary.h"
#include "model/GameWizard.h"
#include "platform/ui/ScreenModel.h"

#include <QImage>
#include <QList>
#include <QString>
#include <memory>

// What the wizard's detail and route steps share, without widgets: the summary of the wizard's game (told
// again whenever the wizard's game changes), its join QR code, the title, and the previous and back buttons:
// "previous" for a game begun in this wizard, whose earlier steps lie under this one, "back" to the games
// list otherwise. Each step says what its previous and next buttons and its step bar do.
class GameSummaryStepModel : public platform::ScreenModel
{
    Q_OBJECT

public:
    GameSummaryStepModel(std::shared_ptr<GameWizard> wizard, GameWizard::Step step,
                         QObject *parent = nullptr);

    const std::shared_ptr<GameWizard> &wizard() const { return m_wizard; }
    // This step's button of the bar.
    GameWizard::Step step() const { return m_step; }
    QString title() const;

    QList<GameSummary::Row> summary() const { return GameSummary::rows(m_wizard->gameInfo()); }
    // Null for a game without an id: no code is shown then.
    QImage qrCode() const { return GameSummary::qrCode(m_wizard->gameInfo()); }

    bool showsPrevious() const { return m_wizard->isNewGame(); }
    bool showsBack() const { return !m_wizard->isNewGame(); }

    virtual void previous() = 0;
    virtual void next() = 0;
    // The back button: to the games list.
    void back() { emit backToGames(); }
    // A button of the step bar.
    virtual void tapStep(GameWizard::Step step) = 0;

signals:
    void summaryChanged();
    // This step's button is to be marked selected.
    void selectStep(GameWizard::Step step);
    // The step is to be opened through the wizard's stack (GameStepsView::openStep).
    void openStep(GameWizard::Step step);
    void backToGames();

private:
    const std::shared_ptr<GameWizard> m_wizard;
    const GameWizard::Step m_step;
};
