/*
 * Implements the application window. A private part holds the current navigation stack, the
 * overlays added, and whether the first frame has been drawn. setRootScreen swaps stacks, while
 * addOverlay and removeOverlay keep the overlay list. resizeEvent keeps the stack and each live
 * overlay filling the window. A file-level list of every Window alive lets keyWindow return the
 * newest one. The first-frame signal comes from watching the platform window's expose events once
 * the window is shown.
 */
#include "platform/ui/Window.h"

#include "platform/ui/NavigationStack.h"
#include "platform/ui/Screen.h"

#include <QPointer>
#include <QResizeEvent>
#include <QWindow>

namespace platform {

namespace {
// Every Window alive, in the order they were made.
QList<Window *> &liveWindows()
{
    static QList<Window *> windows;
    return windows;
}
} // namespace

class Window::Private
{
public:
    // These QPointers become null when their widget is deleted elsewhere, so the window never
    // reaches a deleted stack or overlay through them.
    QPointer<NavigationStack> stack;
    QList<QPointer<QWidget>> overlays;
    bool firstFrameDrawn = false;
};

Window::Window(QWidget *parent) : QWidget(parent), d(new Private)
{
    setWindowTitle(QStringLiteral("runquest"));
    resize(375, 667);
    liveWindows().append(this);
}

Window::~Window()
{
    // After this, keyWindow falls back to the newest window still alive.
    liveWindows().removeAll(this);
    delete d;
}

Window *Window::keyWindow()
{
    return liveWindows().isEmpty() ? nullptr : liveWindows().last();
}

void Window::setRootScreen(Screen *screen)
{
    if (!screen) {
        qWarning("Window: ignored a null root screen");
        return;
    }
    NavigationStack *old = d->stack;
    // Refused because that screen already belongs to the old stack, which is deleted below.
    if (old && screen->navigationStack() == old) {
        qWarning("Window: ignored a root screen taken from the stack it would replace");
        return;
    }
    if (old) {
        // Disappearance goes out before the hide and the deletion, while the old screens still
        // exist.
        old->deliverFinalDisappearance();
        old->hide();
        // Later, because the call usually comes from one of the old stack's own screens.
        old->deleteLater();
    }
    auto *stack = new NavigationStack(screen, this);
    d->stack = stack;
    stack->setGeometry(rect());
    // A newly made child widget sits above its siblings, so the new stack would cover the
    // overlays. Raising them keeps them on top.
    for (QWidget *overlay : overlays())
        overlay->raise();
    stack->show();
    stack->deliverFirstAppearance();
}

Screen *Window::rootScreen() const
{
    return d->stack && !d->stack->screens().isEmpty() ? d->stack->screens().first() : nullptr;
}

NavigationStack *Window::navigationStack() const
{
    return d->stack;
}

void Window::addOverlay(QWidget *overlay)
{
    if (!overlay)
        return;
    // Adding the same overlay a second time only reparents, resizes and raises it again; it is not
    // listed twice.
    overlay->setParent(this);
    overlay->setGeometry(rect());
    overlay->raise();
    overlay->show();
    if (!d->overlays.contains(overlay))
        d->overlays.append(overlay);
}

void Window::removeOverlay(QWidget *overlay)
{
    // An overlay not in the list is left alone, including one already removed, so a second remove
    // deletes nothing.
    if (!d->overlays.removeAll(overlay))
        return;
    overlay->hide();
    overlay->deleteLater();
}

QList<QWidget *> Window::overlays() const
{
    QList<QWidget *> live;
    for (const QPointer<QWidget> &overlay : std::as_const(d->overlays))
        if (overlay && overlay->parent() == this)
            live.append(overlay);
    return live;
}

void Window::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (d->stack)
        d->stack->setGeometry(rect());
    for (QWidget *overlay : overlays())
        overlay->setGeometry(rect());
}

void Window::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The platform window exists once the window is shown; its first expose draws the first frame.
    if (!d->firstFrameDrawn && windowHandle())
        windowHandle()->installEventFilter(this);
}

bool Window::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed() &&
        !d->firstFrameDrawn) {
        d->firstFrameDrawn = true;
        watched->removeEventFilter(this);
        // The expose is handled by drawing the whole window, after this filter: the signal comes once that
        // frame is drawn.
        QMetaObject::invokeMethod(this, &Window::firstFrameDrawn, Qt::QueuedConnection);
    }
    // The event is passed on, so the expose still draws the window.
    return QWidget::eventFilter(watched, event);
}

} // namespace platform
