#pragma once

#include <QString>

// Opens the reward messages screen, which receives no values.
struct RewardMessages
{
    static inline const QString screenIdentifier = QStringLiteral("RewardViewController");
};
