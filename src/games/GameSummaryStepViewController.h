#pragma once

#include "games/GameSummaryStepModel.h"
#include "platform/ui/Screen.h"

class GameStepsView;
class GameSummaryView;
class QLabel;

namespace platform {
class ImageButton;
}

// The screen of a wizard step that shows its game's summary, over its GameSummaryStepModel: the title, the
// back button (top left) or the previous button, the summary with its QR code (a tap shows the code large),
// the next button and the step bar along the bottom. The model's destinations become step hops through the
// wizard's stack and the pop back to the games list.
class GameSummaryStepViewController : public platform::Screen
{
    Q_OBJECT

public:
    GameSummaryStepViewController(GameSummaryStepModel *model, QWidget *parent = nullptr);

    const GameSummaryStepModel &model() const { return *m_model; }

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    platform::ImageButton *addButton(const char *outlet, const QString &image, const QString &name);
    void buildViews();
    void placeViews();
    void showSummary();

    GameSummaryStepModel *m_model;

    platform::ImageButton *m_backButton = nullptr;
    QLabel *m_titleLabel = nullptr;
    GameSummaryView *m_summaryView = nullptr;
    platform::ImageButton *m_previousButton = nullptr;
    platform::ImageButton *m_nextButton = nullptr;
    GameStepsView *m_stepsView = nullptr;
};
