#include "platform/media/QrScanBackend.h"

#include "platform/media/PhotoPicker.h"
#include "util/CreateQRCode.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::QrScanBackend;

namespace {

// A share link's code, saved as a picture and read back from the file, decodes to the link; so does a code
// shown smaller within a larger photo. A picture without a code, and no picture, decode to nothing.
TEST(QrScanBackendTest, DecodesTheCodeOfAPicture)
{
    QrScanBackend *backend = QrScanBackend::instance();
    ASSERT_NE(backend, nullptr);
    const QString link = CreateQRCode().qrCodeWithString("addFriend", "10086");
    const QImage code = CreateQRCode().qrCodeImageWithString(link);
    ASSERT_FALSE(code.isNull());

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("code.png");
    ASSERT_TRUE(code.save(path));
    const std::optional<QImage> read = platform::PhotoPicker::readImage(path).photo;
    ASSERT_TRUE(read);
    EXPECT_EQ(backend->decode(*read), link);

    QImage photo(1200, 900, QImage::Format_RGB32);
    photo.fill(QColor("#8a7f70"));
    QPainter(&photo).drawImage(QRect(700, 400, 300, 300), code);
    EXPECT_EQ(backend->decode(photo), link);

    QImage blank(400, 400, QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_EQ(backend->decode(blank), std::nullopt);
    EXPECT_EQ(backend->decode(QImage()), std::nullopt);
}

} // namespace
