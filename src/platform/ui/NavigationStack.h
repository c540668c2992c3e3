#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

namespace platform {

class Screen;

// A stack of screens of which only the top one is shown. The stack owns its screens; a popped screen is
// deleted once it has disappeared. Animated transitions slide the screens; the did-appear and
// did-disappear hooks then run when the slide ends. A push or pop asked during a slide first completes that
// slide at once (a screen asks through Screen, which refuses to push during a slide). Until the stack is
// first shown (or installed by Window) screens change without any hooks.
class NavigationStack : public QWidget
{
    Q_OBJECT

public:
    explicit NavigationStack(Screen *root, QWidget *parent = nullptr);
    ~NavigationStack() override;

    void push(Screen *screen, bool animated = true);
    void pop(bool animated = true);
    // Pops every screen above `screen`; does nothing when it is not in the stack.
    void popTo(Screen *screen, bool animated = true);
    void popToRoot(bool animated = true);

    QList<Screen *> screens() const;
    Screen *topScreen() const;
    bool isTransitioning() const;

signals:
    void transitionFinished();

protected:
    void resizeEvent(QResizeEvent *event) override;
    // The top screen's first appearance happens when the stack is first shown.
    void showEvent(QShowEvent *event) override;

private:
    // Window installs and retires whole stacks: it makes the root appear at once, and lets the top screen
    // disappear before the stack is thrown away.
    friend class Window;
    void deliverFirstAppearance();
    void deliverFinalDisappearance();

    class Private;
    Private *d;
};

} // namespace platform
