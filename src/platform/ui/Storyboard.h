#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <any>
#include <functional>

namespace platform {

class Screen;

// What a segue hands its source screen's prepareForSegue: the segue's name and its two screens.
class Segue
{
public:
    QString identifier;
    Screen *source = nullptr;
    Screen *destination = nullptr;
};

// The screens of the app by identifier, and the named segues between them. Our layouts are built in code, so
// an identifier maps to a factory. A segue pushes its destination onto the source's stack unless it was
// registered with a performer of its own (for instance one that replaces the window's root screen).
//
// A screen that receives values is registered with a factory taking its arguments' type, and made (or reached
// by a segue) with a value of that type; a screen made without them, or with another type, is logged and not
// made. So a screen can open another without knowing its class: each argument struct names the screen it
// opens (its screenIdentifier), and a screen that takes no values is opened with an empty struct naming it.
class Storyboard
{
public:
    using Factory = std::function<Screen *()>;
    using Performer = std::function<void(const Segue &segue)>;

    void registerScreen(const QString &identifier, Factory factory);
    template <typename Arguments>
    void registerScreen(const QString &identifier, std::function<Screen *(const Arguments &)> factory)
    {
        m_factories.insert(identifier, [factory = std::move(factory)](const std::any &arguments) -> Screen * {
            const auto *typed = std::any_cast<Arguments>(&arguments);
            return typed ? factory(*typed) : nullptr;
        });
    }
    // Registers the screen under the identifier its arguments' type names (Arguments::screenIdentifier).
    template <typename Arguments> void registerScreen(std::function<Screen *(const Arguments &)> factory)
    {
        registerScreen<Arguments>(Arguments::screenIdentifier, std::move(factory));
    }
    void setInitialIdentifier(const QString &identifier);
    QString initialIdentifier() const { return m_initialIdentifier; }
    bool hasScreen(const QString &identifier) const;

    // A new screen for the identifier, or nullptr (logged) when none is registered.
    Screen *instantiate(const QString &identifier) const { return instantiateWith(identifier, {}); }
    template <typename Arguments>
    Screen *instantiate(const QString &identifier, const Arguments &arguments) const
    {
        return instantiateWith(identifier, arguments);
    }
    Screen *instantiateInitial() const { return instantiate(m_initialIdentifier); }

    void registerSegue(const QString &name, const QString &destinationIdentifier, Performer performer = {});
    // Makes the destination, lets the source prepare it, and performs the segue. An unknown segue or
    // destination is logged and ignored, and so is a segue from a screen that may not push now (see
    // Screen::pushScreen; a segue with a performer of its own may come from a screen in no stack); returns
    // whether the segue ran.
    bool performSegue(const QString &name, Screen *source, QObject *sender = nullptr) const
    {
        return performSegueWith(name, source, {}, sender);
    }
    template <typename Arguments>
    bool performSegue(const QString &name, Screen *source, const Arguments &arguments,
                      QObject *sender = nullptr) const
    {
        return performSegueWith(name, source, arguments, sender);
    }

    // Forgets every screen and segue; for tests that build a storyboard of their own.
    void clear();

private:
    // A factory given the arguments as they came: none (an empty std::any) or a value of some type.
    using AnyFactory = std::function<Screen *(const std::any &arguments)>;
    Screen *instantiateWith(const QString &identifier, const std::any &arguments) const;
    bool performSegueWith(const QString &name, Screen *source, const std::any &arguments,
                          QObject *sender) const;

    struct SegueEntry
    {
        QString destinationIdentifier;
        Performer performer;
    };
    QHash<QString, AnyFactory> m_factories;
    QHash<QString, SegueEntry> m_segues;
    QString m_initialIdentifier;
};

} // namespace platform
