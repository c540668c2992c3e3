#pragma once

#include <QString>

// Opens the QR scanner; it receives no values (the scanner asks the PlayerState who is a friend).
struct QrScanSetup
{
    static inline const QString screenIdentifier = QStringLiteral("ScanQrcodeViewController");
};
