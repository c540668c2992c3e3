#pragma once

#include "model/GameWizard.h"

#include <QWidget>
#include <array>
#include <memory>

namespace platform {
class ImageButton;
class Screen;
} // namespace platform

// The creation wizard's bar of four step buttons (form, detail, route, status) along the bottom of each step.
// The step's own button is marked selected; a tap on any button says which step was asked for, and the
// step's model decides what that does.
class GameStepsView : public QWidget
{
    Q_OBJECT

public:
    explicit GameStepsView(QWidget *parent = nullptr);

    // Marks this step's button selected and the others not.
    void select(GameWizard::Step step);
    GameWizard::Step selected() const { return m_selected; }
    platform::ImageButton *button(GameWizard::Step step) const;
    // Once the server has the game, the form's button edits it: it shows the edit pictures, which carry
    // their own word, rather than the bar's picture titled "创建比赛".
    void showGameCreated(bool created);

    // Opens a step of the wizard from `from`, the screen on top: the step's screen when it is already in the
    // stack (the stack is popped back to it), else a new one pushed over `from`, so that the stack holds each
    // step once however the player hops.
    static void openStep(platform::Screen *from, GameWizard::Step step,
                         const std::shared_ptr<GameWizard> &wizard);

signals:
    void stepTapped(GameWizard::Step step);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    std::array<platform::ImageButton *, 4> m_buttons{};
    bool m_gameCreated = false;
    GameWizard::Step m_selected = GameWizard::Step::Form;
};
