#include "platform/media/PhotoPicker.h"

#include "platform/media/CameraBackend.h"

#include "support/WaitUntil.h"

#include <QBuffer>
#include <QFileDialog>
#include <QImageReader>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

using platform::PhotoPicker;

namespace {

// Everything one pick reported.
struct Outcome
{
    int calls = 0;
    std::optional<QImage> photo;

    PhotoPicker::Done done()
    {
        return [this](std::optional<QImage> picked) {
            photo = std::move(picked);
            ++calls;
        };
    }
};

class PhotoPickerTest : public ::testing::Test
{
protected:
    void TearDown() override { PhotoPicker::setSourceForTesting({}); }

    // A 40 × 30 JPEG whose orientation tag says it is to be turned a quarter clockwise (EXIF orientation 6),
    // as a phone held upright stores it. Qt writes no such tag (it turns the pixels instead), so the Exif
    // segment is put in by hand, right after the start-of-image marker.
    QString sidewaysPhoto() const
    {
        QImage stored(40, 30, QImage::Format_RGB32);
        stored.fill(Qt::yellow);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(stored.save(&buffer, "JPEG"));
        static const char exif[] = "\xff\xe1\x00\x22"
                                   "Exif\x00\x00"
                                   "MM\x00\x2a\x00\x00\x00\x08" // big-endian TIFF header, IFD at 8
                                   "\x00\x01"                   // one entry:
                                   "\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00" // orientation 6
                                   "\x00\x00\x00\x00";                                // no further IFD
        jpeg.insert(2, QByteArray(exif, sizeof exif - 1));

        const QString path = folder.filePath(QStringLiteral("sideways.jpg"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(jpeg);
        return path;
    }

    QTemporaryDir folder;
    QWidget parent;
    QObject context;
};

TEST_F(PhotoPickerTest, ReadsFilesUpright)
{
    const QString path = sidewaysPhoto();
    ASSERT_EQ(QImageReader(path).size(), QSize(40, 30)) << "the file is stored sideways";
    const std::optional<QImage> photo = PhotoPicker::readImage(path);
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->size(), QSize(30, 40));

    QFile notAnImage(folder.filePath(QStringLiteral("notes.jpg")));
    ASSERT_TRUE(notAnImage.open(QIODevice::WriteOnly));
    notAnImage.write("no picture here");
    notAnImage.close();
    EXPECT_FALSE(PhotoPicker::readImage(notAnImage.fileName()));
    EXPECT_FALSE(PhotoPicker::readImage(folder.filePath(QStringLiteral("missing.png"))));
}

TEST_F(PhotoPickerTest, TestSourceAnswersLaterOncePerPick)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (const std::optional<QImage> &given : {std::optional<QImage>(image), std::optional<QImage>()}) {
        PhotoPicker::setSourceForTesting([given] { return given; });
        Outcome outcome;
        PhotoPicker::pick(&parent, &context, outcome.done());
        EXPECT_EQ(outcome.calls, 0);
        ASSERT_TRUE(waitUntil([&] { return outcome.calls > 0; }));
        EXPECT_EQ(outcome.photo.has_value(), given.has_value());
        if (given) {
            EXPECT_EQ(outcome.photo->size(), QSize(8, 6));
        }
    }

    auto *doomed = new QObject;
    Outcome dropped;
    PhotoPicker::pick(&parent, doomed, dropped.done());
    delete doomed;
    Outcome control;
    PhotoPicker::pick(&parent, &context, control.done());
    ASSERT_TRUE(waitUntil([&] { return control.calls > 0; }));
    EXPECT_EQ(dropped.calls, 0);
}

class PhotoPickerFileTest : public PhotoPickerTest
{
protected:
    void SetUp() override
    {
        const platform::CameraBackend *camera = platform::CameraBackend::instance();
        if (camera && camera->hasCamera())
            GTEST_SKIP() << "this machine has a camera: the picker takes photos instead of files";
    }

    QFileDialog *openDialog()
    {
        QFileDialog *dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            dialog = parent.findChild<QFileDialog *>();
            return dialog && dialog->isVisible();
        }));
        return dialog;
    }
};

TEST_F(PhotoPickerFileTest, ChosenFileIsReadUprightAndCancelGivesNone)
{
    Outcome chosen;
    PhotoPicker::pick(&parent, &context, chosen.done());
    QFileDialog *dialog = openDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(dialog->nameFilters(), QStringList{PhotoPicker::imageNameFilter()});
    dialog->selectFile(sidewaysPhoto());
    static_cast<QDialog *>(dialog)->accept(); // the Open button
    ASSERT_TRUE(waitUntil([&] { return chosen.calls > 0; }));
    ASSERT_TRUE(chosen.photo);
    EXPECT_EQ(chosen.photo->size(), QSize(30, 40));
    EXPECT_TRUE(waitUntil([&] { return !parent.findChild<QFileDialog *>(); })) << "the dialog goes when done";

    Outcome cancelled;
    PhotoPicker::pick(&parent, &context, cancelled.done());
    dialog = openDialog();
    ASSERT_TRUE(dialog);
    dialog->reject();
    ASSERT_TRUE(waitUntil([&] { return cancelled.calls > 0; }));
    EXPECT_FALSE(cancelled.photo);
    EXPECT_EQ(chosen.calls, 1);
    EXPECT_EQ(cancelled.calls, 1);
}

TEST_F(PhotoPickerFileTest, DialogClosesWithItsContextAndCallsNothing)
{
    auto *doomed = new QObject;
    Outcome dropped;
    PhotoPicker::pick(&parent, doomed, dropped.done());
    ASSERT_TRUE(openDialog());
    delete doomed;
    EXPECT_TRUE(waitUntil([&] { return !parent.findChild<QFileDialog *>(); }));
    EXPECT_EQ(dropped.calls, 0);
}

} // namespace
