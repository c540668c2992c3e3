/*
 * Tests ImageLoader by serving PNG pictures and watching the pixmap of ImageView rows, or the icon
 * of a button, change. The placeholder is 5x5 and no served picture has that size, so the size of
 * a pixmap tells which image is showing. The loader's cache and its downloads in flight are
 * static, so each test clears the cache on both sides. Tests that need time wait through
 * waitUntil, either for a pixmap size or for isDownloading to turn false.
 */
#include "platform/http/ImageLoader.h"

#include "platform/ui/ImageView.h"
#include "support/FakeServer.h"
#include "support/WaitUntil.h"

#include <QBuffer>
#include <QImage>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

using platform::ImageLoader;
using platform::ImageView;

namespace {

// Builds a filled PNG of the given size in memory; only its dimensions matter, as the tests read
// them back from the shown pixmap.
QByteArray png(QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A 200 PNG reply; delayMs holds the reply back so that more requests can be made while the first
// download is still under way.
FakeServer::Reply picture(QSize size, int delayMs = 0)
{
    return {200, "image/png", png(size), delayMs};
}

class ImageLoaderTest : public ::testing::Test
{
protected:
    // The cache outlives each fixture, so it is cleared before and after every test; otherwise a
    // picture cached earlier would show at once and hide a missing download.
    void SetUp() override { ImageLoader::clearCache(); }
    void TearDown() override { ImageLoader::clearCache(); }

    QString url(const QString &path) const { return server.baseUrl() + path; }
    // Waits for the download of `target` to end, however it ends.
    static bool settled(const QString &target)
    {
        // The result goes to ASSERT_TRUE, so a download that never ends fails the test instead of
        // letting later checks read a stale pixmap.
        return waitUntil([&] { return !ImageLoader::isDownloading(target); });
    }

    FakeServer server;
    const QPixmap placeholder = QPixmap::fromImage(QImage(5, 5, QImage::Format_ARGB32));
};

TEST_F(ImageLoaderTest, DownloadsAnHttpImageOnceAndServesLaterRequestsFromMemory)
{
    server.reply("GET", "/heads/10001.png", picture({20, 10}));
    const QString head = url("/heads/10001.png");

    ImageView first;
    ImageLoader::setImage(&first, head, placeholder);
    // setImage puts the placeholder in before it returns, so no wait is needed for this check.
    EXPECT_EQ(first.pixmap().size(), QSize(5, 5)) << "the placeholder shows while the picture loads";
    ASSERT_TRUE(waitUntil([&] { return first.pixmap().size() == QSize(20, 10); }));

    ImageView second;
    QPushButton button;
    ImageLoader::setImage(&second, head, placeholder);
    ImageLoader::setButtonImage(&button, head, placeholder);
    // With the picture cached, both the second view and the button are filled synchronously, and
    // the server saw only one request.
    EXPECT_EQ(second.pixmap().size(), QSize(20, 10)) << "from the cache, at once";
    EXPECT_EQ(button.icon().availableSizes(), QList<QSize>{QSize(20, 10)});
    EXPECT_EQ(server.receivedTargets(), QStringList{"/heads/10001.png"});
}

TEST_F(ImageLoaderTest, ViewsAskingAtOnceShareOneDownload)
{
    // The 200 ms delay keeps the first download pending while all three rows ask, so the later two
    // must join it; one received target proves they did.
    server.reply("GET", "/heads/7.png", picture({8, 8}, 200));
    const QString head = url("/heads/7.png");
    ImageView rows[3];
    for (ImageView &row : rows)
        ImageLoader::setImage(&row, head, placeholder);
    ASSERT_TRUE(settled(head));
    for (ImageView &row : rows)
        EXPECT_EQ(row.pixmap().size(), QSize(8, 8));
    EXPECT_EQ(server.receivedTargets().size(), 1);
}

TEST_F(ImageLoaderTest, OnlyHttpUrlsAreFetched)
{
    server.reply("GET", "/*", picture({9, 9}));
    // Drops the scheme to build an ftp URL at the same host and port, so its refusal can only come
    // from the scheme.
    const QString address = server.baseUrl().mid(QStringLiteral("http://").size());
    const QStringList refused{"",
                              "(null)",
                              "/heads/1.png",
                              "heads/1.png",
                              "http://",
                              "file:///etc/passwd",
                              "qrc:/resources/images/p1.svg",
                              ":/resources/images/p1.svg",
                              "ftp://" + address + "/1.png",
                              "data:image/png;base64," + QString::fromLatin1(png({9, 9}).toBase64()),
                              "javascript:alert(1)"};
    // Each refused text leaves the placeholder and starts no download, both checked right after
    // setImage returns.
    for (const QString &text : refused) {
        ImageView view;
        ImageLoader::setImage(&view, text, placeholder);
        EXPECT_EQ(view.pixmap().size(), QSize(5, 5)) << text.toStdString();
        EXPECT_FALSE(ImageLoader::isDownloading(text)) << text.toStdString();
    }
    // One fetchable URL after them shows that none of the others reached the server.
    ImageView view;
    ImageLoader::setImage(&view, url("/ok.png"), placeholder);
    ASSERT_TRUE(waitUntil([&] { return view.pixmap().size() == QSize(9, 9); }));
    EXPECT_EQ(server.receivedTargets(), QStringList{"/ok.png"});
}

TEST_F(ImageLoaderTest, AFailedDownloadKeepsThePlaceholderAndIsTriedAgainNextTime)
{
    // Three ways to fail: an error status with a non-image body, a 200 whose bytes do not decode,
    // and a 500 that carries a valid PNG, which shows the status is checked and not only the
    // bytes.
    const struct
    {
        const char *path;
        FakeServer::Reply reply;
    } failures[] = {
        {"/missing.png", {404, "text/html", "<h1>Not Found</h1>", 0}},
        {"/broken.png", {200, "image/png", "not a picture", 0}},
        {"/server-error.png", {500, "image/png", png({4, 4}), 0}},
    };
    for (const auto &failure : failures) {
        SCOPED_TRACE(failure.path);
        server.reply("GET", failure.path, failure.reply);
        const QString target = url(failure.path);
        ImageView view;
        ImageLoader::setImage(&view, target, placeholder);
        ASSERT_TRUE(settled(target));
        EXPECT_EQ(view.pixmap().size(), QSize(5, 5));
        // A failure leaves no cache entry, which is why the retry below reaches the server again.
        EXPECT_TRUE(ImageLoader::cachedImage(target).isNull());
    }
    server.clearReceived();
    // The same path now serves a picture; the view reaching 6x6 shows the earlier 404 was not
    // remembered as a failure.
    server.reply("GET", "/missing.png", picture({6, 6}));
    ImageView view;
    ImageLoader::setImage(&view, url("/missing.png"), placeholder);
    EXPECT_TRUE(waitUntil([&] { return view.pixmap().size() == QSize(6, 6); }));
}

// A picture at the size limit shows; one byte more is dropped and the placeholder stays.
TEST_F(ImageLoaderTest, APictureOverTheSizeLimitIsDropped)
{
    // Checks both edges of the limit: exactly maxImageBytes, then one byte over.
    for (const qint64 size : {ImageLoader::maxImageBytes, ImageLoader::maxImageBytes + 1}) {
        SCOPED_TRACE(size);
        // If this PNG takes L bytes, appending size minus L zero bytes makes the reply exactly
        // size bytes long while it still decodes.
        QByteArray padded = png({7, 7});
        padded.append(
            QByteArray(size - padded.size(), '\0')); // after the picture's end, which readers ignore
        // Each size gets its own path, so the second pass cannot be served from the first pass's
        // cache.
        const QString path = QStringLiteral("/large-%1.png").arg(size);
        server.reply("GET", path, {200, "image/png", padded, 0});
        ImageView view;
        ImageLoader::setImage(&view, url(path), placeholder);
        ASSERT_TRUE(settled(url(path)));
        EXPECT_EQ(view.pixmap().size(), size <= ImageLoader::maxImageBytes ? QSize(7, 7) : QSize(5, 5));
    }
}

TEST_F(ImageLoaderTest, AViewGoneBeforeTheReplyGetsNothingAndTheOthersStillDo)
{
    server.reply("GET", "/slow.png", picture({12, 12}, 300));
    const QString slow = url("/slow.png");
    // Held by unique_ptr so the view can be destroyed while the 300 ms download is still pending.
    auto gone = std::make_unique<ImageView>();
    ImageView staying;
    ImageLoader::setImage(gone.get(), slow, placeholder);
    ImageLoader::setImage(&staying, slow, placeholder);
    // The view is gone before the reply; delivery must skip it, while the other view waiting on
    // the same URL still gets the picture.
    gone.reset();
    ASSERT_TRUE(settled(slow));
    EXPECT_EQ(staying.pixmap().size(), QSize(12, 12));
    EXPECT_FALSE(ImageLoader::cachedImage(slow).isNull()) << "the picture is kept for later rows";
}

TEST_F(ImageLoaderTest, AViewGivenAnotherUrlKeepsTheLaterPicture)
{
    // The old picture is slow and the new one immediate, so the new one arrives first and the old
    // reply must not replace it.
    server.reply("GET", "/old.png", picture({12, 12}, 300));
    server.reply("GET", "/new.png", picture({3, 7}));
    ImageView row;
    ImageLoader::setImage(&row, url("/old.png"), placeholder);
    ImageLoader::setImage(&row, url("/new.png"), placeholder);
    // Both downloads are waited out so the old reply has had its chance before the pixmap is
    // checked.
    ASSERT_TRUE(settled(url("/old.png")));
    ASSERT_TRUE(settled(url("/new.png")));
    EXPECT_EQ(row.pixmap().size(), QSize(3, 7));

    // A URL that is not fetched also cancels the wait for the earlier one.
    server.reply("GET", "/late.png", picture({11, 11}, 300));
    ImageLoader::setImage(&row, url("/late.png"), placeholder);
    // This URL is refused, yet it still detaches the row from /late.png, so the row keeps the
    // placeholder after that download ends.
    ImageLoader::setImage(&row, "file:///tmp/x.png", placeholder);
    ASSERT_TRUE(settled(url("/late.png")));
    EXPECT_EQ(row.pixmap().size(), QSize(5, 5));
}

} // namespace
