#include "platform/media/PhotoPicker.h"

#include "platform/media/CameraBackend.h"
#include "platform/media/PhotoAlbumView.h"
#include "platform/ui/Window.h"
#include "support/Screenshot.h"
#include "support/Touch.h"
#include "support/WaitUntil.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>

using platform::PhotoAlbumView;
using platform::PhotoPicker;
using platform::Window;

namespace {

// Everything one pick reported.
struct Outcome
{
    int calls = 0;
    std::optional<QImage> photo;
    bool tooLarge = false;

    PhotoPicker::Done done()
    {
        return [this](platform::PickedPhoto picked) {
            photo = std::move(picked.photo);
            tooLarge = picked.tooLarge;
            ++calls;
        };
    }
};

// Lowers the image reader's allocation limit while it lives, so that a picture of a few hundred pixels a side
// is one too large to read.
class AllocationLimit
{
public:
    explicit AllocationLimit(int megabytes) { QImageReader::setAllocationLimit(megabytes); }
    ~AllocationLimit() { QImageReader::setAllocationLimit(m_previous); }
    AllocationLimit(const AllocationLimit &) = delete;
    AllocationLimit &operator=(const AllocationLimit &) = delete;

private:
    const int m_previous = QImageReader::allocationLimit();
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
    const std::optional<QImage> photo = PhotoPicker::readImage(path).photo;
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->size(), QSize(30, 40));

    QFile notAnImage(folder.filePath(QStringLiteral("notes.jpg")));
    ASSERT_TRUE(notAnImage.open(QIODevice::WriteOnly));
    notAnImage.write("no picture here");
    notAnImage.close();
    for (const QString &unreadable :
         {notAnImage.fileName(), folder.filePath(QStringLiteral("missing.png"))}) {
        const platform::PickedPhoto read = PhotoPicker::readImage(unreadable);
        EXPECT_FALSE(read.photo) << unreadable.toStdString();
        EXPECT_FALSE(read.tooLarge) << unreadable.toStdString();
    }
}

// A picture more than the reader allocates is told apart from one that is no picture: the reader counts 4
// bytes a pixel whatever the format, so with a limit of 1 MB a grey 512 × 512 picture is read and one a row
// taller is not.
TEST_F(PhotoPickerTest, TellsAPictureTooLargeToRead)
{
    const AllocationLimit limit(1);
    const struct
    {
        QSize size;
        QImage::Format format;
        const char *suffix;
        bool tooLarge;
    } cases[] = {
        {{512, 512}, QImage::Format_Grayscale8, "png", false},
        {{512, 513}, QImage::Format_Grayscale8, "png", true},
        {{512, 512}, QImage::Format_RGB32, "jpg", false},
        {{512, 513}, QImage::Format_RGB32, "jpg", true},
        {{2000, 600}, QImage::Format_RGB32, "bmp", true},
    };
    for (const auto &c : cases) {
        const QString name =
            QStringLiteral("%1x%2.%3").arg(c.size.width()).arg(c.size.height()).arg(c.suffix);
        SCOPED_TRACE(name.toStdString());
        QImage image(c.size, c.format);
        image.fill(Qt::gray);
        const QString path = folder.filePath(name);
        ASSERT_TRUE(image.save(path));
        EXPECT_EQ(PhotoPicker::isTooLargeToRead(c.size), c.tooLarge);
        const platform::PickedPhoto read = PhotoPicker::readImage(path);
        EXPECT_EQ(read.photo.has_value(), !c.tooLarge);
        EXPECT_EQ(read.tooLarge, c.tooLarge);
    }
    EXPECT_FALSE(PhotoPicker::isTooLargeToRead(QSize()));
}

TEST_F(PhotoPickerTest, TestSourceAnswersLaterOncePerPick)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (const platform::PickedPhoto &given :
         {platform::PickedPhoto{image}, platform::PickedPhoto{}, platform::PickedPhoto{.tooLarge = true}}) {
        PhotoPicker::setSourceForTesting([given] { return given; });
        Outcome outcome;
        PhotoPicker::pick(&parent, &context, outcome.done());
        EXPECT_EQ(outcome.calls, 0);
        ASSERT_TRUE(waitUntil([&] { return outcome.calls > 0; }));
        EXPECT_EQ(outcome.photo.has_value(), given.photo.has_value());
        EXPECT_EQ(outcome.tooLarge, given.tooLarge);
        if (given.photo) {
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

// A picture written to the pictures folder, last changed `minutesAgo`.
struct Picture
{
    QString name;
    Qt::GlobalColor colour;
    QSize size;
    int minutesAgo;
};

// Picks on a machine without a camera, so the album opens over the pictures folder, which is a temporary
// folder of its own: the XDG configuration points the pictures location there while the test runs.
class PhotoPickerAlbumTest : public PhotoPickerTest
{
protected:
    void SetUp() override
    {
        const platform::CameraBackend *camera = platform::CameraBackend::instance();
        if (camera && camera->hasCamera())
            GTEST_SKIP() << "this machine has a camera: the picker takes photos instead of showing the album";
        ASSERT_TRUE(QDir(folder.path()).mkpath("pictures"));
        QFile userDirs(folder.filePath("user-dirs.dirs"));
        ASSERT_TRUE(userDirs.open(QIODevice::WriteOnly));
        userDirs.write("XDG_PICTURES_DIR=\"" + pictures().toUtf8() + "\"\n");
        userDirs.close();
        qputenv("XDG_CONFIG_HOME", folder.path().toLocal8Bit());
        ASSERT_EQ(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation), pictures());
        window.show();
    }

    void TearDown() override
    {
        qputenv("XDG_CONFIG_HOME", configHome);
        PhotoPickerTest::TearDown();
    }

    QString pictures() const { return folder.filePath("pictures"); }

    void write(const Picture &picture)
    {
        QImage image(picture.size, QImage::Format_RGB32);
        image.fill(picture.colour);
        const QString path = QDir(pictures()).filePath(picture.name);
        ASSERT_TRUE(image.save(path)) << picture.name.toStdString();
        setAge(path, picture.minutesAgo);
    }

    void writeFile(const QString &name, const QByteArray &content, int minutesAgo)
    {
        QFile file(QDir(pictures()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        setAge(file.fileName(), minutesAgo);
    }

    static void setAge(const QString &path, int minutesAgo)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutesAgo),
                                     QFileDevice::FileModificationTime));
    }

    PhotoAlbumView *open(QObject *context, Outcome &outcome)
    {
        PhotoPicker::pick(&window, context, outcome.done());
        return window.findChild<PhotoAlbumView *>();
    }

    // The pictures the album shows, first to last, once all their thumbnails are in.
    QList<QToolButton *> loadedPictures(PhotoAlbumView *view, qsizetype expected) const
    {
        QList<QToolButton *> shown;
        waitUntil([&] {
            shown = view->findChildren<QToolButton *>("albumPicture");
            return shown.size() == expected && std::all_of(shown.begin(), shown.end(), [](QToolButton *each) {
                       return !each->icon().isNull();
                   });
        });
        return shown;
    }

    static void tap(QWidget *target)
    {
        const QPointF middle = QRectF(target->rect()).center();
        sendTouch(target, QEvent::MouseButtonPress, middle);
        sendTouch(target, QEvent::MouseButtonRelease, middle);
    }

    // Every part the player needs lies wholly on the window.
    void expectInsideWindow(const QList<QWidget *> &parts) const
    {
        for (QWidget *part : parts) {
            const QRect onWindow(part->mapTo(&window, QPoint(0, 0)), part->size());
            EXPECT_TRUE(window.rect().contains(onWindow)) << part->objectName().toStdString();
        }
    }

    const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
    Window window;
};

TEST_F(PhotoPickerAlbumTest, ShowsThePicturesNewestFirstAndOneTapChoosesOne)
{
    const Picture written[] = {
        {.name = "old.bmp", .colour = Qt::blue, .size = {50, 50}, .minutesAgo = 30},
        {.name = "newest.png", .colour = Qt::red, .size = {60, 40}, .minutesAgo = 1},
        {.name = "IMG_0002.JPG", .colour = Qt::green, .size = {40, 80}, .minutesAgo = 10},
    };
    for (const Picture &picture : written)
        write(picture);
    writeFile("notes.txt", "no picture", 2);
    writeFile("spoilt.jpg", "no picture either", 3);

    Outcome outcome;
    QPointer<PhotoAlbumView> view = open(&context, outcome);
    ASSERT_TRUE(view);
    EXPECT_TRUE(window.overlays().contains(view));
    EXPECT_TRUE(window.rect().contains(view->geometry()));
    EXPECT_EQ(view->findChild<QLabel *>("albumTitle")->text(), "选择照片");
    auto *cancel = view->findChild<QPushButton *>("albumCancel");
    EXPECT_EQ(cancel->text(), "取消");

    const QList<QToolButton *> shown = loadedPictures(view, 3);
    ASSERT_EQ(shown.size(), 3) << "the text file is not listed, the spoilt one leaves the grid";
    expectInsideWindow(
        {cancel, view->findChild<QLabel *>("albumTitle"), shown.at(0), shown.at(1), shown.at(2)});
    const QString path = saveScreenshot(&window, "photo_album");
    EXPECT_FALSE(path.isEmpty());

    // Newest first: red, green, blue, each cell showing its own picture.
    const QRgb middles[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    for (int index = 0; index < 3; ++index) {
        const QImage cell = shown.at(index)->icon().pixmap(8, 8).toImage();
        const QColor seen = cell.pixelColor(4, 4);
        const QColor wanted = QColor::fromRgb(middles[index]);
        EXPECT_NEAR(seen.red(), wanted.red(), 24) << index;
        EXPECT_NEAR(seen.green(), wanted.green(), 24) << index;
        EXPECT_NEAR(seen.blue(), wanted.blue(), 24) << index;
    }

    tap(shown.at(1));
    ASSERT_EQ(outcome.calls, 1);
    ASSERT_TRUE(outcome.photo);
    EXPECT_EQ(outcome.photo->size(), QSize(40, 80));
    EXPECT_TRUE(waitUntil([&] { return view.isNull(); })) << "the album goes once answered";
    EXPECT_EQ(outcome.calls, 1);
}

TEST_F(PhotoPickerAlbumTest, CancelAnswersNoneAlsoFromAnEmptyFolder)
{
    for (const bool empty : {false, true}) {
        if (!empty)
            write({.name = "only.png", .colour = Qt::yellow, .size = {20, 20}, .minutesAgo = 1});
        else
            ASSERT_TRUE(QFile::remove(QDir(pictures()).filePath("only.png")));
        Outcome outcome;
        QPointer<PhotoAlbumView> view = open(&context, outcome);
        ASSERT_TRUE(view);
        auto *said = view->findChild<QLabel *>("albumEmpty");
        EXPECT_EQ(said->isVisible(), empty);
        EXPECT_EQ(said->text(), "相册中没有照片");
        if (empty) {
            const QString path = saveScreenshot(&window, "photo_album_empty");
            EXPECT_FALSE(path.isEmpty());
        }

        auto *cancel = view->findChild<QPushButton *>("albumCancel");
        expectInsideWindow({cancel});
        tap(cancel);
        EXPECT_EQ(outcome.calls, 1) << "empty: " << empty;
        EXPECT_FALSE(outcome.photo);
        EXPECT_TRUE(waitUntil([&] { return view.isNull(); }));
    }
}

// A picture too large to read stays in the album: a thumbnail of it where the reader can decode it small,
// else its cell says so; a tap on either answers that it is too large, and the album goes. A spoilt file
// still leaves the grid.
TEST_F(PhotoPickerAlbumTest, KeepsAPictureTooLargeToReadAndAnswersSoWhenChosen)
{
    const AllocationLimit limit(1);
    write({.name = "small.png", .colour = Qt::red, .size = {40, 40}, .minutesAgo = 1});
    // A JPEG decodes at a fraction of its size, so its thumbnail comes; a BMP decodes only whole.
    write({.name = "large.jpg", .colour = Qt::green, .size = {800, 600}, .minutesAgo = 2});
    write({.name = "large.bmp", .colour = Qt::blue, .size = {800, 600}, .minutesAgo = 3});
    writeFile("spoilt.png", "no picture", 4);

    for (const int chosen : {1, 2}) {
        SCOPED_TRACE(chosen);
        Outcome outcome;
        QPointer<PhotoAlbumView> view = open(&context, outcome);
        ASSERT_TRUE(view);
        QList<QToolButton *> shown;
        ASSERT_TRUE(waitUntil([&] {
            shown = view->findChildren<QToolButton *>("albumPicture");
            return shown.size() == 3 && !shown.at(0)->icon().isNull() && !shown.at(1)->icon().isNull() &&
                   shown.at(2)->text() == "图片过大";
        }));
        EXPECT_TRUE(shown.at(2)->icon().isNull());
        EXPECT_TRUE(shown.at(0)->text().isEmpty());
        EXPECT_TRUE(shown.at(1)->text().isEmpty());
        if (chosen == 2) {
            const QString path = saveScreenshot(&window, "photo_album_too_large");
            EXPECT_FALSE(path.isEmpty());
        }

        tap(shown.at(chosen));
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_FALSE(outcome.photo);
        EXPECT_TRUE(outcome.tooLarge);
        EXPECT_TRUE(waitUntil([&] { return view.isNull(); })) << "the album goes once answered";
    }
}

TEST_F(PhotoPickerAlbumTest, ClosesWithItsContextUnanswered)
{
    for (int index = 0; index < 12; ++index)
        write({.name = QString("photo%1.jpg").arg(index),
               .colour = Qt::cyan,
               .size = {1600, 1200},
               .minutesAgo = index});
    auto *doomed = new QObject;
    Outcome outcome;
    QPointer<PhotoAlbumView> view = open(doomed, outcome);
    ASSERT_TRUE(view);
    // Gone while thumbnails are still being read.
    delete doomed;
    EXPECT_TRUE(waitUntil([&] { return view.isNull(); }));
    EXPECT_FALSE(window.overlays().contains(view.data()));
    EXPECT_EQ(outcome.calls, 0);
}

} // namespace
