#pragma once

#include <QString>

// Opens the together-run hub, the way into games, together runs, runners and gathering orders; it receives no
// values.
struct TogetherRunHub
{
    static inline const QString screenIdentifier = QStringLiteral("togetherRunVC");
};
