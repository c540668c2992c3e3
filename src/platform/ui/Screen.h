#pragma once

#include "platform/ui/Storyboard.h"

#include <QWidget>

namespace platform {

class NavigationStack;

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

    // Runs the segue of that name of the storyboard that made this screen; an unknown name, or a screen made
    // in code, is logged and ignored.
    void performSegue(const QString &identifier, QObject *sender = nullptr);

    // Makes the screen `identifier` of this screen's storyboard, with `arguments` when it takes some, and
    // pushes it (animated) onto this screen's stack. Returns the screen pushed, or nullptr (logged) when this
    // screen is in no stack or was made in code, or the storyboard made no screen.
    template <typename... Arguments>
    Screen *pushFromStoryboard(const QString &identifier, const Arguments &...arguments)
    {
        if (!canPushFromStoryboard(identifier))
            return nullptr;
        return pushMade(m_storyboard->instantiate(identifier, arguments...));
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
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) { Q_UNUSED(animated) }
    virtual void viewDidAppear(bool animated) { Q_UNUSED(animated) }
    virtual void viewWillDisappear(bool animated) { Q_UNUSED(animated) }
    virtual void viewDidDisappear(bool animated) { Q_UNUSED(animated) }

private:
    friend class Storyboard;
    bool canPushFromStoryboard(const QString &identifier) const;
    Screen *pushMade(Screen *screen);

    bool m_viewLoaded = false;
    QString m_storyboardIdentifier;
    const Storyboard *m_storyboard = nullptr;
};

} // namespace platform
