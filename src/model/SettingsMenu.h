#pragma once

#include <QString>

// Opens the settings screen, which receives no values.
struct SettingsMenu
{
    static inline const QString screenIdentifier = QStringLiteral("ConfigViewController");
};
