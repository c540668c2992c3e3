#include "platform/ui/Screen.h"

#include "platform/ui/NavigationStack.h"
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
    if (visible)
        loadViewIfNeeded();
    QWidget::setVisible(visible);
}

NavigationStack *Screen::navigationStack() const
{
    for (QObject *ancestor = parent(); ancestor; ancestor = ancestor->parent())
        if (auto *stack = qobject_cast<NavigationStack *>(ancestor))
            return stack;
    return nullptr;
}

void Screen::performSegue(const QString &identifier, QObject *sender)
{
    if (!m_storyboard) {
        qWarning().noquote() << "Screen: no storyboard made this screen; segue" << identifier << "ignored";
        return;
    }
    m_storyboard->performSegue(identifier, this, sender);
}

bool Screen::canPushFromStoryboard(const QString &identifier) const
{
    if (m_storyboard && navigationStack())
        return true;
    qWarning().noquote() << "Screen:" << identifier << "not opened: this screen"
                         << (m_storyboard ? "is in no navigation stack" : "was made in code");
    return false;
}

Screen *Screen::pushMade(Screen *screen)
{
    if (screen)
        navigationStack()->push(screen, true);
    return screen;
}

void Screen::prepareForSegue(const Segue &segue, QObject *sender)
{
    Q_UNUSED(segue)
    Q_UNUSED(sender)
}

void Screen::deliverWillAppear(bool animated)
{
    loadViewIfNeeded();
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
    viewDidDisappear(animated);
}

} // namespace platform
