#pragma once

#include "platform/ui/Storyboard.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

namespace platform {

class Alert;
class NavigationStack;
class ScreenModel;
struct Prompt;

// Base of every screen. The lifecycle hooks are called by NavigationStack and Window in the order a phone
// user interface calls them: viewDidLoad once, before the first appearance; then viewWillAppear/viewDidAppear
// each time the screen comes on top, and viewWillDisappear/viewDidDisappear each time it leaves the top.
//
// viewDidLoad always runs before the screen is first shown, whichever way it gets there: Qt leaves hidden any
// child added to a widget that is already visible, so views built later would never appear. Loading a screen
// that is already visible is a programming error and asserts in debug builds.
class Screen : public QWidget
{
    Q_OBJECT

public:
    explicit Screen(QWidget *parent = nullptr);
    ~Screen() override;

    // Runs viewDidLoad the first time only.
    void loadViewIfNeeded();
    bool isViewLoaded() const { return m_viewLoaded; }

    // The stack this screen is in, or nullptr when it is in none.
    NavigationStack *navigationStack() const;

    // Navigation asked by this screen. Taps become navigation once only: a push or a segue is refused
    // (logged, nothing made) unless this screen is on top of its stack and no transition is under way, so a
    // second tap while the first one's screen slides in opens nothing, now or when the slide ends, and a
    // screen that was covered or popped leads nowhere. A pop is refused unless this screen is on top; one
    // asked during a slide completes the slide first, as the stack's own pops do.

    // Whether a push or segue asked now would run. A screen whose push waits for an answer from elsewhere (a
    // server's reply) asks at the tap, so that a tap during a slide is ignored rather than answered later.
    bool canPushNow() const;

    // Runs the segue of that name of the storyboard that made this screen (performSegueWith hands
    // `arguments` to a destination that takes values); refused as a push is, except that a segue with a
    // performer of its own may come from a screen in no stack. Returns whether the segue ran.
    bool performSegue(const QString &name, QObject *sender = nullptr);
    template <typename Arguments>
    bool performSegueWith(const QString &name, const Arguments &arguments, QObject *sender = nullptr)
    {
        return m_storyboard ? m_storyboard->performSegue(name, this, arguments, sender) : madeInCode(name);
    }

    // Makes the screen that takes `arguments` (the one Arguments::screenIdentifier names; screens without
    // values take an empty struct that names them) and pushes it, animated. Returns the screen pushed, or
    // nullptr (logged) when the push is refused or the storyboard made no screen.
    template <typename Arguments> Screen *pushScreen(const Arguments &arguments)
    {
        return pushScreen(Arguments::screenIdentifier, arguments);
    }
    // The same for argument structs that open one of several screens (ShopArguments::screenIdentifier).
    template <typename Arguments> Screen *pushScreen(const QString &identifier, const Arguments &arguments)
    {
        if (!acceptsPush(identifier))
            return nullptr;
        return pushMade(m_storyboard->instantiate(identifier, arguments));
    }
    // Makes the screen that takes `arguments` and puts it in place of this screen and the `count - 1`
    // screens below it: they are popped at once and the new screen slides in. Refused as a push is, and when
    // no screen would stay below the new one; nothing is popped when the storyboard makes no screen.
    template <typename Arguments> Screen *replaceTopScreens(int count, const Arguments &arguments)
    {
        if (!acceptsPush(Arguments::screenIdentifier) || !leavesScreenBelow(count))
            return nullptr;
        return replaceWithMade(count, m_storyboard->instantiate(Arguments::screenIdentifier, arguments));
    }

    // Pops this screen, animated.
    void popScreen();
    void popToRootScreen();
    // Pops to the lowest screen of the stack opened with arguments of that type (made under
    // Arguments::screenIdentifier); returns it, or nullptr (nothing popped) when there is none.
    template <typename Arguments> Screen *popToScreen()
    {
        return popToScreenNamed(Arguments::screenIdentifier);
    }

    // Called on the source screen after the destination is made and before it is shown.
    virtual void prepareForSegue(const Segue &segue, QObject *sender);

    // The identifier the storyboard made this screen under (empty for screens made in code).
    QString storyboardIdentifier() const { return m_storyboardIdentifier; }
    // The storyboard that made this screen, so it can open the next ones; nullptr for screens made in code.
    // The storyboard outlives every screen it makes.
    const Storyboard *storyboard() const { return m_storyboard; }

    // Lifecycle delivery, used by NavigationStack and Window only.
    void deliverWillAppear(bool animated);
    void deliverDidAppear(bool animated);
    void deliverWillDisappear(bool animated);
    void deliverDidDisappear(bool animated);

    // Loads the view before the first show.
    void setVisible(bool visible) override;

protected:
    // Shows what the model tells the player: its info and errors on the progress overlay, its prompts as
    // alerts (a withdrawn prompt goes unanswered), and its loading through showLoading, also when the screen
    // comes back on top while the model still waits; a screen that leaves the top stops showing it. Called
    // once, by the screen's constructor. The screen owns the model from then on, as it owns its widgets, so
    // the model lives as long as the screen. Each prompt's actions are dropped with the model.
    void bindModel(ScreenModel *model);
    // How this screen shows that its model waits: by default the progress overlay's status with the model's
    // loading text, which holds back taps.
    virtual void showLoading(bool loading);

    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) { Q_UNUSED(animated) }
    virtual void viewDidAppear(bool animated) { Q_UNUSED(animated) }
    virtual void viewWillDisappear(bool animated) { Q_UNUSED(animated) }
    virtual void viewDidDisappear(bool animated) { Q_UNUSED(animated) }

private:
    friend class Storyboard;
    // Why navigation asked by this screen now is refused, or nullptr when it is not.
    const char *pushRefusal() const;
    const char *popRefusal() const;
    // Whether a push or segue may run; logs why not.
    bool acceptsPush(const QString &destination) const;
    bool acceptsPop() const;
    bool madeInCode(const QString &segue) const;
    bool leavesScreenBelow(int count) const;
    Screen *pushMade(Screen *screen);
    Screen *replaceWithMade(int count, Screen *screen);
    Screen *popToScreenNamed(const QString &identifier);

    void showPrompt(const Prompt &prompt);
    void withdrawPrompt(int tag);

    QPointer<ScreenModel> m_model;
    // The model's prompts on screen, by tag.
    QHash<int, QPointer<Alert>> m_prompts;
    bool m_viewLoaded = false;
    QString m_storyboardIdentifier;
    const Storyboard *m_storyboard = nullptr;
};

} // namespace platform
