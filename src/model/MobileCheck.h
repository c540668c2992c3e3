#pragma once

#include <QString>

// What the mobile-number check receives: the title its opener gives it.
struct MobileCheck
{
    static inline const QString screenIdentifier = QStringLiteral("CheckCodeViewController");

    QString title;
};
