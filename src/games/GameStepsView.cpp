/*
 * Builds the wizard's four step buttons and routes their taps and the opening of step screens.
 * Buttons are stored in m_buttons at indexOf(step), which is the step's value less one. select
 * records the chosen step and repaints every button's picture. showGameCreated changes the form
 * button's text and then repaints through select. openStep maps a step to its setup type and pops
 * back to an existing screen of that type before it would push a new one.
 */
#include "games/GameStepsView.h"

#include "model/GameDetailSetup.h"
#include "model/GameFormSetup.h"
#include "model/GameStatusSetup.h"
#include "model/RouteStepSetup.h"
#include "platform/ui/ImageButton.h"
#include "platform/ui/Scale.h"
#include "platform/ui/Screen.h"

namespace {

using Step = GameWizard::Step;

constexpr std::array<Step, 4> steps{Step::Form, Step::Detail, Step::Route, Step::Status};

int indexOf(Step step)
{
    return int(step) - 1;
}

QString titleOf(Step step)
{
    switch (step) {
    case Step::Form:
        return QStringLiteral("创建比赛");
    case Step::Detail:
        return QStringLiteral("比赛详情");
    case Step::Route:
        return QStringLiteral("设置路线");
    case Step::Status:
        return QStringLiteral("设置状态");
    }
    // Reached only for a value outside the four cases, which gets an empty title.
    return {};
}

// The screen of the step, popped back to when the stack holds it, else pushed.
template <typename Setup> void returnOrPush(platform::Screen *from, const Setup &setup)
{
    if (!from->popToScreen<Setup>())
        from->pushScreen(setup);
}

} // namespace

GameStepsView::GameStepsView(QWidget *parent) : QWidget(parent)
{
    for (Step step : steps) {
        auto *button = new platform::ImageButton(this);
        button->setObjectName(QStringLiteral("step%1Button").arg(int(step)));
        button->setText(titleOf(step));
        button->setFont(platform::Scale::font(14, true));
        connect(button, &platform::ImageButton::clicked, this, [this, step] { emit stepTapped(step); });
        m_buttons[indexOf(step)] = button;
    }
    // Selecting Form at the start gives every button a picture before any step selects its own.
    select(Step::Form);
}

void GameStepsView::select(Step step)
{
    m_selected = step;
    for (Step each : steps) {
        const bool selected = each == step;
        // Only the form button switches to the edit pictures once the game exists; the other three
        // keep the bar's pictures.
        if (each == Step::Form && m_gameCreated)
            button(each)->setBackgroundImage(selected ? QStringLiteral("bianjibtnselected.png")
                                                      : QStringLiteral("bianjibtn.png"));
        else
            button(each)->setBackgroundImage(selected ? QStringLiteral("wizard_step_selected.png")
                                                      : QStringLiteral("wizard_step.png"));
    }
}

void GameStepsView::showGameCreated(bool created)
{
    m_gameCreated = created;
    button(Step::Form)->setText(created ? QString() : titleOf(Step::Form));
    // select runs again with the current step so the form button picks up the pictures that match
    // the new m_gameCreated.
    select(m_selected);
}

platform::ImageButton *GameStepsView::button(Step step) const
{
    return m_buttons[indexOf(step)];
}

void GameStepsView::openStep(platform::Screen *from, Step step, const std::shared_ptr<GameWizard> &wizard)
{
    switch (step) {
    case Step::Form:
        returnOrPush(from, GameFormSetup{wizard});
        return;
    case Step::Detail:
        returnOrPush(from, GameDetailSetup{wizard});
        return;
    case Step::Route:
        returnOrPush(from, RouteStepSetup{wizard});
        return;
    case Step::Status:
        returnOrPush(from, GameStatusSetup{wizard});
        return;
    }
}

void GameStepsView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Four equal buttons with a small gap between them, filling the bar.
    const int gap = qRound(platform::Scale::pt(4));
    // On a 355-point bar with a 4-point gap, each button is (355 − 12) / 4 = 85 wide, at x = 0,
    // 89, 178 and 267; integer division leaves up to 3 points unused on the right.
    const int width = (this->width() - 3 * gap) / 4;
    for (int i = 0; i < 4; ++i)
        m_buttons[i]->setGeometry(i * (width + gap), 0, width, height());
}
