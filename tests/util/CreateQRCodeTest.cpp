/*
 * Checks the share-link and QR-code helper by building links from a type and a value, drawing each
 * link as a code and reading it back with the ZXing decoder. The local decode function restricts
 * ZXing to QR and returns the raw payload bytes and error-correction level, so the tests compare
 * bytes rather than text. Further tests pin Latin-1 encoding, identical output for identical
 * input, and pixel-exact modules inside a four-module quiet zone. Input that cannot be written as
 * Latin-1 text must produce a null image.
 */
#include "util/CreateQRCode.h"

#include "platform/app/BuildSettings.h"
#include "support/Screenshot.h"

#include <QJsonValue>
#include <QLabel>
#include <ZXing/ReadBarcode.h>
#include <gtest/gtest.h>

namespace {

struct Decoded
{
    bool found = false;
    QByteArray bytes;
    std::string ecLevel;
};

Decoded decode(const QImage &image)
{
    // ZXing's Lum view reads one byte per pixel. bytesPerLine is passed as the row stride because
    // Qt pads each row to a 32-bit boundary.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    const ZXing::Result result = ZXing::ReadBarcode(
        {grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum, int(grey.bytesPerLine())},
        hints);
    // An unreadable image yields the default Decoded with found false, which callers assert on
    // before comparing anything else.
    if (!result.isValid())
        return {};
    const ZXing::ByteArray &bytes = result.bytes();
    const std::wstring ecLevel = result.ecLevel();
    // The wide-string level, such as "H", holds plain letters, so copying it element by element
    // into a narrow string keeps it intact.
    return {true, QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size())),
            std::string(ecLevel.begin(), ecLevel.end())};
}

TEST(CreateQRCodeTest, ShareLinksRoundTripThroughTheirCodes)
{
    // The expected links are built from the build's own share site, so the rows hold whatever site
    // is configured.
    const QString site = platform::BuildSettings::shareSite();
    // Every value kind prints as plain decimal. 9007199254740993 is 2^53 + 1, which a double
    // cannot hold, so that row fails if the value passes through a double. A null JSON value
    // prints as (null).
    const struct
    {
        UrlValue type;
        UrlValue value;
        QString link;
    } rows[] = {
        {"addFriend", 1024, site + "/Home/show?Type=addFriend&Value=1024"},
        {"Game", QJsonValue(77), site + "/Home/show?Type=Game&Value=77"},
        {"YuePao", "305", site + "/Home/show?Type=YuePao&Value=305"},
        {"addFriend", qint64(9007199254740993), site + "/Home/show?Type=addFriend&Value=9007199254740993"},
        // A value that would add a parameter, cut the link or turn into a space stays one value.
        {"Game", "1&Type=YuePao#x +", site + "/Home/show?Type=Game&Value=1%26Type%3DYuePao%23x%20%2B"},
        {"Game", QJsonValue(), site + "/Home/show?Type=Game&Value=(null)"},
    };
    const CreateQRCode qr;
    for (const auto &row : rows) {
        const QString link = qr.qrCodeWithString(row.type, row.value);
        EXPECT_EQ(link, row.link);
        // Round trip: the decoded bytes must equal the link's Latin-1 bytes, at the highest
        // error-correction level, H.
        const Decoded decoded = decode(qr.qrCodeImageWithString(link));
        ASSERT_TRUE(decoded.found) << link.toStdString();
        EXPECT_EQ(decoded.bytes, link.toLatin1());
        EXPECT_EQ(decoded.ecLevel, "H");
    }
}

TEST(CreateQRCodeTest, LatinTextIsWrittenInLatin1Bytes)
{
    // chopped(3) drops the trailing space, euro sign and question mark, so the text ends in £ and
    // stays inside Latin-1; é must come back as the single byte 0xE9.
    const QString text = QStringLiteral("Café à la crème, 5 €?").chopped(3) + QStringLiteral("£");
    const Decoded decoded = decode(CreateQRCode().qrCodeImageWithString(text));
    ASSERT_TRUE(decoded.found);
    EXPECT_EQ(decoded.bytes, text.toLatin1());
    EXPECT_TRUE(decoded.bytes.contains('\xe9'));
}

TEST(CreateQRCodeTest, SameTextSameImage)
{
    const CreateQRCode qr;
    const QString link = qr.qrCodeWithString("addFriend", 42);
    // A second, fresh instance draws the same image, so the output depends only on the text;
    // adding one character must change it.
    EXPECT_EQ(qr.qrCodeImageWithString(link), CreateQRCode().qrCodeImageWithString(link));
    EXPECT_NE(qr.qrCodeImageWithString(link), qr.qrCodeImageWithString(link + "3"));
}

TEST(CreateQRCodeTest, ModulesAreWholePixelSquaresInsideAQuietZone)
{
    const int scale = CreateQRCode::pixelsPerModule();
    EXPECT_EQ(scale, 2) << "twice the offscreen screen's scale of 1";
    const QImage image = CreateQRCode().qrCodeImageWithString(CreateQRCode().qrCodeWithString("Game", 12));
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.width(), image.height());
    ASSERT_EQ(image.width() % scale, 0);
    // The symbol is 17 + 4 × version modules wide, so taking away 8 quiet modules and 17 leaves a
    // multiple of 4. For version 1 that is 21 + 8 = 29 modules, or 58 px at scale 2.
    const int modules = image.width() / scale;
    EXPECT_EQ((modules - 8 - 17) % 4, 0)
        << "a QR symbol of 21, 25, 29, ... modules and four quiet ones a side";
    for (int row = 0; row < modules; ++row) {
        for (int column = 0; column < modules; ++column) {
            // The top-left pixel of each module stands for the whole module: every pixel of its
            // 2×2 square must match it, and the outer four rings of modules must be white.
            const QRgb corner = image.pixel(column * scale, row * scale);
            ASSERT_TRUE(corner == qRgb(0, 0, 0) || corner == qRgb(255, 255, 255));
            const bool quiet = row < 4 || column < 4 || row >= modules - 4 || column >= modules - 4;
            if (quiet) {
                ASSERT_EQ(corner, qRgb(255, 255, 255)) << row << "," << column;
            }
            for (int y = 0; y < scale; ++y)
                for (int x = 0; x < scale; ++x)
                    ASSERT_EQ(image.pixel(column * scale + x, row * scale + y), corner)
                        << "module " << row << "," << column;
        }
    }
    // The finder pattern's dark corner, just inside the quiet zone.
    EXPECT_EQ(image.pixel(4 * scale, 4 * scale), qRgb(0, 0, 0));
}

TEST(CreateQRCodeTest, NoImageForWhatIsNoWritableText)
{
    // Each row must give a null image: empty strings, variants that are not strings (even a byte
    // array of digits), any character beyond Latin-1 even after Latin text, and 3000 characters,
    // more than a QR code holds.
    const struct
    {
        const char *what;
        QVariant text;
    } rows[] = {
        {"empty text", QString()},
        {"empty literal", QStringLiteral("")},
        {"no value", QVariant()},
        {"a number", QVariant(1024)},
        {"a byte array", QVariant(QByteArray("1024"))},
        {"Chinese", QStringLiteral("跑步")},
        {"Chinese after Latin", QStringLiteral("http://x/Home/show?Type=Game&Value=跑")},
        {"beyond Latin-1", QStringLiteral("5 €")},
        {"too long for a code", QString(3000, QChar('x'))},
    };
    for (const auto &row : rows)
        EXPECT_TRUE(CreateQRCode().qrCodeImageWithString(row.text).isNull()) << row.what;
}

TEST(CreateQRCodeTest, PictureForALook)
{
    QLabel label;
    label.setPixmap(QPixmap::fromImage(
        CreateQRCode().qrCodeImageWithString(CreateQRCode().qrCodeWithString("addFriend", 1024))));
    label.setStyleSheet("background: white;");
    label.adjustSize();
    // Only asserts that a screenshot file was written, for looking at by eye.
    EXPECT_FALSE(saveScreenshot(&label, "util_qr_addFriend").isEmpty());
}

} // namespace
