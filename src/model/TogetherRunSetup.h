#pragma once

#include <QString>

// What the together run on a field receives: the id of the sports field it runs on, empty when the hub has
// not learnt one.
struct TogetherRunSetup
{
    static inline const QString screenIdentifier = QStringLiteral("joinRunVC");

    QString fieldID;
};
