/*
 * Maps identifiers to factories that receive their arguments as a std::any, and segue names to a
 * destination plus an optional performer. instantiateWith finds the factory, lets it make the
 * screen or refuse arguments it does not take, and stamps the screen with its identifier and this
 * storyboard. performSegueWith checks the source may navigate, makes the destination, calls
 * prepareForSegue, then runs the performer or pushes onto the source's stack.
 */
#include "platform/ui/Storyboard.h"

#include "platform/ui/NavigationStack.h"
#include "platform/ui/Screen.h"

#include <QDebug>

namespace platform {

void Storyboard::registerScreen(const QString &identifier, Factory factory)
{
    // An empty factory still registers the identifier: hasScreen returns true, but instantiateWith
    // logs it as unregistered and makes nothing.
    if (!factory) {
        m_factories.insert(identifier, {});
        return;
    }
    m_factories.insert(identifier, [factory = std::move(factory)](const std::any &arguments) -> Screen * {
        // A factory without arguments only answers an empty std::any; any value yields nullptr,
        // logged below as arguments it does not take.
        return arguments.has_value() ? nullptr : factory();
    });
}

void Storyboard::setInitialIdentifier(const QString &identifier)
{
    m_initialIdentifier = identifier;
}

bool Storyboard::hasScreen(const QString &identifier) const
{
    return m_factories.contains(identifier);
}

Screen *Storyboard::instantiateWith(const QString &identifier, const std::any &arguments) const
{
    const auto factory = m_factories.constFind(identifier);
    if (factory == m_factories.cend() || !*factory) {
        qWarning().noquote() << "Storyboard: no screen registered as" << identifier;
        return nullptr;
    }
    Screen *screen = (*factory)(arguments);
    if (!screen) {
        qWarning().noquote() << "Storyboard: the factory of" << identifier
                             << "made no screen (none, or arguments it does not take)";
        return nullptr;
    }
    // These stamps let the new screen open further screens through this storyboard.
    screen->m_storyboardIdentifier = identifier;
    screen->m_storyboard = this;
    return screen;
}

void Storyboard::registerSegue(const QString &name, const QString &destinationIdentifier, Performer performer)
{
    m_segues.insert(name, {destinationIdentifier, std::move(performer)});
}

bool Storyboard::performSegueWith(const QString &name, Screen *source, const std::any &arguments,
                                  QObject *sender) const
{
    const auto entry = m_segues.constFind(name);
    if (entry == m_segues.cend()) {
        qWarning().noquote() << "Storyboard: no segue named" << name;
        return false;
    }
    if (!source) {
        qWarning().noquote() << "Storyboard: segue" << name << "has no source screen";
        return false;
    }
    // Checked before anything is made, so a segue that cannot run leaves the source untouched. A segue with
    // a performer of its own needs no stack; from a screen in one, it is refused as a push is.
    NavigationStack *stack = source->navigationStack();
    // Only a performer-driven segue from a screen in no stack skips the check.
    if (stack || !entry->performer) {
        if (const char *refusal = source->pushRefusal()) {
            qWarning().noquote() << "Storyboard: segue" << name << "refused: its source" << refusal;
            return false;
        }
    }
    Screen *destination = instantiateWith(entry->destinationIdentifier, arguments);
    if (!destination)
        return false;

    const Segue segue{name, source, destination};
    // Runs before the performer or the push, so the destination is configured before it is shown.
    source->prepareForSegue(segue, sender);
    if (entry->performer)
        entry->performer(segue);
    else
        stack->push(destination, true);
    return true;
}

void Storyboard::clear()
{
    m_factories.clear();
    m_segues.clear();
    m_initialIdentifier.clear();
}

} // namespace platform
