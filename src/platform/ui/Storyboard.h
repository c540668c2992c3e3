#pragma once

#include <QHash>
#include <QObject>
#include <QString>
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
class Storyboard
{
public:
    using Factory = std::function<Screen *()>;
    using Performer = std::function<void(const Segue &segue)>;

    static Storyboard &main();

    void registerScreen(const QString &identifier, Factory factory);
    void setInitialIdentifier(const QString &identifier);
    QString initialIdentifier() const { return m_initialIdentifier; }
    bool hasScreen(const QString &identifier) const;

    // A new screen for the identifier, or nullptr (logged) when none is registered.
    Screen *instantiate(const QString &identifier) const;
    Screen *instantiateInitial() const { return instantiate(m_initialIdentifier); }

    void registerSegue(const QString &name, const QString &destinationIdentifier, Performer performer = {});
    // Makes the destination, lets the source prepare it, and performs the segue. An unknown segue or
    // destination is logged and ignored; returns whether the segue ran.
    bool performSegue(const QString &name, Screen *source, QObject *sender = nullptr) const;

    // Forgets every screen and segue; for tests that build a storyboard of their own.
    void clear();

private:
    struct SegueEntry
    {
        QString destinationIdentifier;
        Performer performer;
    };
    QHash<QString, Factory> m_factories;
    QHash<QString, SegueEntry> m_segues;
    QString m_initialIdentifier;
};

} // namespace platform
