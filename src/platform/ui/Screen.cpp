/*
 * Gives screens a view built on first use, navigation that checks and warns before it pushes or
 * pops, and a bound model whose signals drive the progress overlay and alerts. The refusal checks
 * name why a screen may not move its stack. The deliver methods, called as the screen appears and
 * disappears, load the view and show or hide the loading overlay around the view hooks.
 */
#include "platform/ui/Screen.h"

#include "platform/ui/Alert.h"
#include "platform/ui/NavigationStack.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/ScreenModel.h"
#include "platform/ui/Storyboard.h"

#include <QDebug>

namespace platform {

Screen::Screen(QWidget *parent) : QWidget(parent) {}

Screen::~Screen() = default;

void Screen::loadViewIfNeeded()
{
    if (m_viewLoaded)
        return;
    Q_ASSERT_X(!isVisible(), "Screen::loadViewIfNeeded",
               "the view of a visible screen was loaded: children built now would stay hidden");
    // Set first so a viewDidLoad that asks for the view again does not run twice.
    m_viewLoaded = true;
    viewDidLoad();
}

void Screen::setVisible(bool visible)
{
    // Loads the view before the first show, so the children viewDidLoad builds appear with it.
    if (visible)
        loadViewIfNeeded();
    QWidget::setVisible(visible);
}

NavigationStack *Screen::navigationStack() const
{
    // Finds the nearest NavigationStack among the ancestors, however deep.
    for (QObject *ancestor = parent(); ancestor; ancestor = ancestor->parent())
        if (auto *stack = qobject_cast<NavigationStack *>(ancestor))
            return stack;
    return nullptr;
}

// Returns why a pop is refused, or nullptr when it may go ahead; the text completes the warnings.
const char *Screen::popRefusal() const
{
    const NavigationStack *stack = navigationStack();
    if (!stack)
        return "is in no navigation stack";
    if (stack->topScreen() != this)
        return "is not on top of its stack";
    return nullptr;
}

const char *Screen::pushRefusal() const
{
    if (const char *refusal = popRefusal())
        return refusal;
    // A push must also wait for any transition to end.
    if (navigationStack()->isTransitioning())
        return "is sliding: a transition is under way";
    return nullptr;
}

bool Screen::canPushNow() const
{
    return m_storyboard && !pushRefusal();
}

bool Screen::acceptsPush(const QString &destination) const
{
    const char *refusal = m_storyboard ? pushRefusal() : "was made in code";
    if (refusal)
        qWarning().noquote() << "Screen:" << destination << "not opened: this screen" << refusal;
    return !refusal;
}

bool Screen::acceptsPop() const
{
    const char *refusal = popRefusal();
    if (refusal)
        qWarning().noquote() << "Screen: no pop: this screen" << refusal;
    return !refusal;
}

bool Screen::madeInCode(const QString &segue) const
{
    qWarning().noquote() << "Screen: no storyboard made this screen; segue" << segue << "ignored";
    return false;
}

bool Screen::performSegue(const QString &name, QObject *sender)
{
    return m_storyboard ? m_storyboard->performSegue(name, this, sender) : madeInCode(name);
}

Screen *Screen::pushMade(Screen *screen)
{
    // Uses the stack that acceptsPush() found; a null screen pushes nothing.
    if (screen)
        navigationStack()->push(screen, true);
    return screen;
}

bool Screen::leavesScreenBelow(int count) const
{
    if (count >= 1 && navigationStack()->screens().indexOf(this) >= count)
        return true;
    qWarning().noquote() << "Screen: not replaced: the stack has no screen below the" << count
                         << "to replace";
    return false;
}

Screen *Screen::replaceWithMade(int count, Screen *screen)
{
    if (!screen)
        return nullptr;
    NavigationStack *stack = navigationStack();
    const QList<Screen *> screens = stack->screens();
    // Pops count screens, this one included. With A, B, C and count 2 from C, it pops to A, then
    // pushes the new screen. This screen must sit at least count places up, as leavesScreenBelow()
    // checks.
    stack->popTo(screens.at(screens.indexOf(this) - count), false);
    stack->push(screen, true);
    return screen;
}

void Screen::popScreen()
{
    if (acceptsPop())
        navigationStack()->pop(true);
}

void Screen::popToRootScreen()
{
    if (acceptsPop())
        navigationStack()->popToRoot(true);
}

Screen *Screen::popToScreenNamed(const QString &identifier)
{
    if (!acceptsPop())
        return nullptr;
    NavigationStack *stack = navigationStack();
    for (Screen *screen : stack->screens())
        if (screen->storyboardIdentifier() == identifier) {
            stack->popTo(screen, true);
            return screen;
        }
    return nullptr;
}

void Screen::prepareForSegue(const Segue &segue, QObject *sender)
{
    Q_UNUSED(segue)
    Q_UNUSED(sender)
}

void Screen::bindModel(ScreenModel *model)
{
    Q_ASSERT_X(!m_model, "Screen::bindModel", "a screen shows one model");
    m_model = model;
    // From here the screen owns the model.
    model->setParent(this);
    connect(model, &ScreenModel::info, this, &ProgressHud::showInfo);
    connect(model, &ScreenModel::error, this, &ProgressHud::showError);
    connect(model, &ScreenModel::prompt, this, &Screen::showPrompt);
    connect(model, &ScreenModel::promptWithdrawn, this, &Screen::withdrawPrompt);
    connect(model, &ScreenModel::loadingChanged, this, &Screen::showLoading);
}

void Screen::showLoading(bool loading)
{
    // A status needs a model. Otherwise only a status is dismissed, so an info or error message
    // shown meanwhile stays.
    if (loading && m_model)
        ProgressHud::showWithStatus(m_model->loadingText());
    else if (ProgressHud::currentKind() == ProgressHud::Kind::Status)
        ProgressHud::dismiss();
}

void Screen::showPrompt(const Prompt &prompt)
{
    // A prompt whose tag is already shown replaces the stored alert, so withdrawing that tag
    // reaches only the newer one.
    m_prompts[prompt.tag] = Alert::show(prompt, m_model);
}

void Screen::withdrawPrompt(int tag)
{
    // A tag with no stored alert gives none, and nothing happens.
    if (Alert *alert = m_prompts.take(tag))
        alert->dismissWithoutAction();
}

void Screen::deliverWillAppear(bool animated)
{
    loadViewIfNeeded();
    // Brings back the loading overlay that deliverDidDisappear() took away, if the model is still
    // loading.
    if (m_model && m_model->isLoading())
        showLoading(true);
    viewWillAppear(animated);
}

void Screen::deliverDidAppear(bool animated)
{
    viewDidAppear(animated);
}

void Screen::deliverWillDisappear(bool animated)
{
    viewWillDisappear(animated);
}

void Screen::deliverDidDisappear(bool animated)
{
    // What the model waits for goes on without this screen, and so without its overlay.
    if (m_model && m_model->isLoading())
        showLoading(false);
    viewDidDisappear(animated);
}

} // namespace platform
