#pragma once

#include <QString>

// Names the login screen, the first screen of the app and the one a log-out hands the window to; it receives
// no values.
struct LoginForm
{
    static inline const QString screenIdentifier = QStringLiteral("loginVC");
};
