#pragma once

#include "net/UrlValue.h"

#include <QImage>
#include <QString>
#include <QVariant>

// The share links players pass each other as QR codes ("addFriend" with a user id, "Game" with a game id,
// "YuePao" with a together run's id) and the QR images of any text.
class CreateQRCode
{
public:
    // The share site's address followed by "/Home/show?Type=<type>&Value=<value>", each value
    // percent-encoded on its own.
    QString qrCodeWithString(const UrlValue &type, const UrlValue &value) const;

    // The QR code (error correction H) of the text's Latin-1 bytes with a quiet zone of four modules: a
    // square bitmap whose side is the modules across times twice the screen's scale, each module a solid
    // square of whole pixels. A null image for anything but a non-empty text, for a text that Latin-1 cannot
    // write (Chinese, say), for one too long for a code and where the QR encoder cannot be loaded.
    QImage qrCodeImageWithString(const QVariant &text) const;

    // The pixels across one module: twice the screen's scale factor, rounded to whole pixels.
    static int pixelsPerModule();
};
