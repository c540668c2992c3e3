/*
 * Builds share links on the site given by the build settings and turns text into QR bitmaps. The
 * image path first checks the input and converts it to Latin-1 bytes. The platform encoder then
 * makes the symbol, and each dark module is painted as a block of pixels on a white square with a
 * four-module margin.
 */
#include "util/CreateQRCode.h"

#include "platform/app/BuildSettings.h"
#include "platform/qrcode/QrEncoder.h"

#include <QGuiApplication>
#include <optional>

namespace {

constexpr int quietZoneModules = 4;

// The text's Latin-1 bytes, or nothing when a character lies beyond Latin-1: QString::toLatin1 would write
// such a character as "?" and the code would say something else.
std::optional<QByteArray> latin1Bytes(const QString &text)
{
    for (QChar character : text)
        if (character.unicode() > 0xff)
            return std::nullopt;
    return text.toLatin1();
}

} // namespace

QString CreateQRCode::qrCodeWithString(const UrlValue &type, const UrlValue &value) const
{
    // The encoded values are already percent-encoded bytes, so reading them as Latin-1 keeps them
    // unchanged in the link.
    return platform::BuildSettings::shareSite() + QStringLiteral("/Home/show?Type=") +
           QString::fromLatin1(type.encoded()) + QStringLiteral("&Value=") +
           QString::fromLatin1(value.encoded());
}

QImage CreateQRCode::qrCodeImageWithString(const QVariant &text) const
{
    // Non-string variants, such as numbers, are refused rather than converted.
    if (text.typeId() != QMetaType::QString || text.toString().isEmpty())
        return {};
    const std::optional<QByteArray> bytes = latin1Bytes(text.toString());
    if (!bytes)
        return {};
    const platform::QrEncoder *encoder = platform::QrEncoder::instance();
    if (!encoder)
        return {};
    const platform::QrEncoder::Symbol code = encoder->encode(*bytes);
    // A width of zero is how a failed encoding shows up, for instance text too long for any
    // symbol.
    if (code.width == 0)
        return {};

    // A 21-module symbol becomes 29 modules with the margin. At a device pixel ratio of 1 each
    // module is 2 pixels, giving a 58-pixel square.
    const int modules = code.width + 2 * quietZoneModules;
    const int scale = pixelsPerModule();
    QImage image(modules * scale, modules * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QRgb dark = qRgb(0, 0, 0);
    for (int row = 0; row < code.width; ++row) {
        for (int column = 0; column < code.width; ++column) {
            if (!code.isDark(row, column))
                continue;
            const int top = (row + quietZoneModules) * scale;
            const int left = (column + quietZoneModules) * scale;
            for (int y = top; y < top + scale; ++y) {
                // Format_RGB32 stores one QRgb per pixel, so each scan line can be filled as an
                // array of QRgb.
                QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
                std::fill(line + left, line + left + scale, dark);
            }
        }
    }
    return image;
}

int CreateQRCode::pixelsPerModule()
{
    const double screenScale = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    // A ratio of 1.25 gives qRound(2.5) = 3 pixels. qMax keeps at least one pixel for tiny ratios,
    // and without a QGuiApplication the ratio is taken as 1.
    return qMax(1, qRound(2 * screenScale));
}
