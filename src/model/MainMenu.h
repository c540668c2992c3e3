#pragma once

#include <QString>

// Names the main menu, the screen a login hands the window to and the one most screens return to; it
// receives no values.
struct MainMenu
{
    static inline const QString screenIdentifier = QStringLiteral("homeVC");
};
