/*
 * Keeps the stack's screens in a list whose last entry is the top, and runs each push or pop as
 * one numbered transition. begin() sends the will-hooks, then either slides the two screens with
 * one parallel animation or ends at once. finish() then places the screens, sends the did-hooks,
 * deletes the popped screens and signals. push() and popTo() call finish() first, so at most one
 * transition is open at a time. Before the stack is on screen, begin() only swaps which screen is
 * shown and sends no hooks.
 */
#include "platform/ui/NavigationStack.h"

#include "platform/ui/Screen.h"

#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <utility>

namespace platform {

namespace {
constexpr int slideMilliseconds = 300;
}

// A QObject so that connections made with it as context die with the stack's state, before the QWidget
// destructor deletes the screens.
class NavigationStack::Private : public QObject
{
public:
    struct Transition
    {
        quint64 serial = 0; // 0: no transition running
        QPointer<Screen> leaving;
        QPointer<Screen> arriving;
        bool animated = false;
        bool isPop = false;
        QList<QPointer<Screen>> removed; // deleted once the transition ends
    };

    explicit Private(NavigationStack *stack) : q(stack) {}

    void adopt(Screen *screen);
    void begin(Screen *leaving, Screen *arriving, QList<QPointer<Screen>> removed, bool isPop, bool animated);
    void startSlide();
    void finish();

    NavigationStack *q;
    QList<Screen *> screens;
    bool onScreen = false; // the top screen has had its appear hooks
    Transition transition;
    // This count is raised for each transition, so a stored serial that differs from the one
    // begin() set shows that a hook started another transition.
    quint64 lastSerial = 0;
    // The slide under way is a child of Private. finish() stops it and releases it.
    QParallelAnimationGroup *slide = nullptr;
};

void NavigationStack::Private::adopt(Screen *screen)
{
    // Parented to the stack, so the screen is deleted with it. It stays hidden until a transition
    // or the first appearance shows it.
    screen->setParent(q);
    screen->setGeometry(q->rect());
    screen->hide();
    screens.append(screen);
    // A screen deleted from outside leaves the list. If it was the top, the screen under it is
    // shown, with no hooks. Private is the context, so this connection ends when Private is
    // deleted.
    connect(screen, &QObject::destroyed, this, [this, screen] {
        const bool wasTop = !screens.isEmpty() && screens.last() == screen;
        screens.removeAll(screen);
        if (wasTop && !screens.isEmpty())
            screens.last()->show();
    });
}

void NavigationStack::Private::begin(Screen *leaving, Screen *arriving, QList<QPointer<Screen>> removed,
                                     bool isPop, bool animated)
{
    // Not on screen yet: the code only swaps which screen is visible and drops the removed
    // screens, because no hook may run before the first appearance.
    if (!onScreen) {
        if (leaving)
            leaving->hide();
        arriving->setGeometry(q->rect());
        arriving->show();
        for (const QPointer<Screen> &screen : removed)
            if (screen)
                screen->deleteLater();
        return;
    }

    const quint64 serial = ++lastSerial;
    // The transition is stored before any hook runs, so a hook that pushes or pops reaches
    // finish() through push() or popTo() and completes this transition first.
    transition = {serial, leaving, arriving, animated, isPop, std::move(removed)};
    arriving->loadViewIfNeeded();
    if (leaving)
        leaving->deliverWillDisappear(animated);
    arriving->deliverWillAppear(animated);
    // A hook may have asked for another transition, which completed this one already.
    if (transition.serial != serial)
        return;
    if (animated)
        startSlide();
    else
        finish();
}

void NavigationStack::Private::startSlide()
{
    // One group moves both screens, so its single finished signal marks the end of both moves.
    slide = new QParallelAnimationGroup(this);
    const int width = q->width();
    const auto move = [this](Screen *screen, QPoint from, QPoint to) {
        if (!screen)
            return;
        auto *animation = new QPropertyAnimation(screen, "pos", slide);
        animation->setDuration(slideMilliseconds);
        animation->setStartValue(from);
        animation->setEndValue(to);
        animation->setEasingCurve(QEasingCurve::OutCubic);
        screen->move(from);
        screen->show();
    };
    // The upper screen slides over the lower one, which moves a third of the way.
    if (transition.isPop) {
        // With a width of 375, the revealed screen starts at -125 and the popped screen ends at
        // 375.
        move(transition.arriving, {-width / 3, 0}, {0, 0});
        move(transition.leaving, {0, 0}, {width, 0});
        // The popped screen is raised so it slides off over the screen it reveals.
        if (transition.leaving)
            transition.leaving->raise();
    } else {
        move(transition.leaving, {0, 0}, {-width / 3, 0});
        move(transition.arriving, {width, 0}, {0, 0});
        transition.arriving->raise();
    }
    connect(slide, &QAbstractAnimation::finished, this, &Private::finish);
    slide->start();
}

void NavigationStack::Private::finish()
{
    if (transition.serial == 0)
        return;
    // The transition is cleared before any hook runs, so a hook that pushes or pops finds nothing
    // open and starts a fresh transition. Its pointers are QPointers, so a screen deleted
    // mid-slide is skipped.
    const Transition ended = std::exchange(transition, {});
    if (slide) {
        // The group is disconnected first, so its finished signal can no longer call back into
        // this Private.
        slide->disconnect(this);
        slide->stop();
        slide->deleteLater();
        slide = nullptr;
    }
    if (ended.leaving) {
        ended.leaving->hide();
        // The leaving screen is put back at the origin, because a slide left it off to one side.
        ended.leaving->move(0, 0);
    }
    if (ended.arriving) {
        ended.arriving->setGeometry(q->rect());
        ended.arriving->show();
    }
    // The did-hooks run only after both screens are placed and shown, so they see the final
    // layout.
    if (ended.leaving)
        ended.leaving->deliverDidDisappear(ended.animated);
    if (ended.arriving)
        ended.arriving->deliverDidAppear(ended.animated);
    // deleteLater lets the did-disappear hook above return before its screen goes. These screens
    // left the list in popTo().
    for (const QPointer<Screen> &screen : ended.removed)
        if (screen)
            screen->deleteLater();
    emit q->transitionFinished();
}

// A null root leaves the stack empty. topScreen() then returns null, and a later push has no
// leaving screen.
NavigationStack::NavigationStack(Screen *root, QWidget *parent) : QWidget(parent), d(new Private(this))
{
    if (root)
        d->adopt(root);
    else
        qWarning("NavigationStack made without a root screen");
}

NavigationStack::~NavigationStack()
{
    // Private is deleted here, before the QWidget destructor deletes the screens, so the destroyed
    // connections that use it as context are gone first.
    delete d;
}

void NavigationStack::push(Screen *screen, bool animated)
{
    // Any slide is completed first, so the new transition starts from settled screens.
    d->finish();
    // A screen already in the list would appear in it twice.
    if (!screen || d->screens.contains(screen)) {
        qWarning("NavigationStack: ignored a push of a screen that is null or already in the stack");
        return;
    }
    Screen *previous = topScreen();
    d->adopt(screen);
    d->begin(previous, screen, {}, false, animated);
}

void NavigationStack::pop(bool animated)
{
    // The root is never popped: with a single screen this does nothing.
    if (d->screens.size() > 1)
        popTo(d->screens.at(d->screens.size() - 2), animated);
}

void NavigationStack::popTo(Screen *screen, bool animated)
{
    d->finish();
    const qsizetype index = d->screens.indexOf(screen);
    // Nothing happens when the screen is absent or is already the top.
    if (index < 0 || index == d->screens.size() - 1)
        return;
    Screen *leaving = topScreen();
    QList<QPointer<Screen>> removed;
    // With five screens and index 1, three screens are taken off, the top one first.
    while (d->screens.size() > index + 1)
        removed.append(d->screens.takeLast());
    d->begin(leaving, screen, std::move(removed), true, animated);
}

void NavigationStack::popToRoot(bool animated)
{
    if (!d->screens.isEmpty())
        popTo(d->screens.first(), animated);
}

QList<Screen *> NavigationStack::screens() const
{
    return d->screens;
}

Screen *NavigationStack::topScreen() const
{
    return d->screens.isEmpty() ? nullptr : d->screens.last();
}

bool NavigationStack::isTransitioning() const
{
    return d->transition.serial != 0;
}

void NavigationStack::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Every screen, hidden ones too, follows the stack's size, so showing one later needs no
    // resize.
    for (Screen *screen : std::as_const(d->screens))
        screen->resize(event->size());
}

void NavigationStack::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    deliverFirstAppearance();
}

void NavigationStack::deliverFirstAppearance()
{
    // onScreen makes the appearance happen once, whether Window calls this first or the show event
    // does.
    if (d->onScreen)
        return;
    d->onScreen = true;
    if (Screen *top = topScreen()) {
        top->setGeometry(rect());
        top->show();
        top->deliverWillAppear(false);
        top->deliverDidAppear(false);
    }
}

void NavigationStack::deliverFinalDisappearance()
{
    // A slide is completed first, so its did-hooks run before the final disappearance.
    d->finish();
    if (!d->onScreen)
        return;
    d->onScreen = false;
    if (Screen *top = topScreen()) {
        top->deliverWillDisappear(false);
        top->deliverDidDisappear(false);
    }
}

} // namespace platform
