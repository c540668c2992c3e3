#pragma once

#include <QString>

// Opens the form that creates a gathering order; it receives no values.
struct GatheringOrderForm
{
    static inline const QString screenIdentifier = QStringLiteral("createAssembelVC");
};
