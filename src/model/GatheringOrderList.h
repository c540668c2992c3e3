#pragma once

#include <QString>

// Opens the paged list of gathering orders; it receives no values.
struct GatheringOrderList
{
    static inline const QString screenIdentifier = QStringLiteral("AssembelListVC");
};
