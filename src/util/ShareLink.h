#pragma once

#include <QString>
#include <optional>

// A share link read back: the type and value that CreateQRCode::qrCodeWithString wrote into it. Only the
// types the app writes ("addFriend", "Game", "YuePao") and an id of 1 to 18 ASCII digits are taken; any other
// text is foreign.
struct ShareLink
{
    QString type;
    QString value;

    // The exact inverse of qrCodeWithString over the build's share site: the site and "/Home/show?Type=", the
    // type, "&Value=" and the value, each percent-encoded as the builder encodes it and nothing after it.
    static std::optional<ShareLink> parse(const QString &text);

    friend bool operator==(const ShareLink &, const ShareLink &) = default;
};
