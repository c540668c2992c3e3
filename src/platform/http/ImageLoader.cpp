#include "platform/http/ImageLoader.h"

#include "platform/http/NetworkAccess.h"
#include "platform/http/ReplyDeadline.h"
#include "platform/ui/ImageView.h"

#include <QAbstractButton>
#include <QCache>
#include <QDebug>
#include <QPointer>
#include <functional>
#include <memory>
#include <unordered_map>

namespace platform {

namespace {

// The URL a view asks for now, kept on the view itself so a late download for an older URL is recognised.
const char wantedUrlProperty[] = "platform.ImageLoader.url";

// About 64 MB of decoded pictures; the cost of an entry is its size in KiB.
constexpr qsizetype cacheKiB = 64 * 1024;

struct Waiter
{
    QPointer<QObject> target;
    std::function<void(const QPixmap &)> apply;
};

// One picture's download, with the views waiting for it.
struct Download
{
    QList<Waiter> waiters;
    std::unique_ptr<NetworkReply> reply;
    std::unique_ptr<ReplyDeadline> deadline; // declared after the reply, so it goes first
};

struct Loader
{
    QCache<QString, QPixmap> cache{cacheKiB};
    // Downloads under way, by URL.
    std::unordered_map<QString, Download> downloads;
};

Loader &loader()
{
    static Loader instance;
    return instance;
}

QString keyOf(const QUrl &url)
{
    return url.toString(QUrl::FullyEncoded);
}

qsizetype costOf(const QPixmap &pixmap)
{
    return qMax<qsizetype>(1, qsizetype(pixmap.width()) * pixmap.height() * 4 / 1024);
}

// Image URLs are not secrets, but they name people's pictures: a failure says what went wrong, not where.
void reportFailure(const QString &what)
{
    qInfo().noquote() << "ImageLoader: an image did not load:" << what;
}

void finish(const QString &key)
{
    const auto found = loader().downloads.find(key);
    // Kept until this call returns: its reply is the one calling.
    const Download download = std::move(found->second);
    loader().downloads.erase(found);
    NetworkReply &reply = *download.reply;
    if (reply.error() != NetworkReply::Error::None) {
        reportFailure(reply.errorName());
        return;
    }
    // The whole body may have come before its progress was told, when it is too late to abort.
    if (reply.bytesAvailable() > ImageLoader::maxImageBytes) {
        reportFailure(QStringLiteral("larger than the limit"));
        return;
    }
    QPixmap pixmap;
    if (!pixmap.loadFromData(reply.readAll())) {
        reportFailure(QStringLiteral("not a picture"));
        return;
    }
    loader().cache.insert(key, new QPixmap(pixmap), costOf(pixmap));
    for (const Waiter &waiter : download.waiters) {
        if (waiter.target && waiter.target->property(wantedUrlProperty).toString() == key)
            waiter.apply(pixmap);
    }
}

void download(const QUrl &url, const QString &key, Download &download)
{
    NetworkRequest request;
    request.url = url;
    request.transferTimeout = std::chrono::milliseconds(ImageLoader::timeoutMs);
    // Redirects may only stay on http(s) and never go from https down to http.
    request.redirects = NetworkRequest::Redirects::NoLessSafe;
    download.reply = NetworkAccess::start(
        request, {.readyRead = {},
                  // Cut off as soon as the body, or the length it announces, is over the limit.
                  .progress =
                      [key](qint64 received, qint64 total) {
                          if (received > ImageLoader::maxImageBytes || total > ImageLoader::maxImageBytes)
                              loader().downloads.at(key).reply->abort();
                      },
                  .finished = [key] { finish(key); }});
    download.deadline =
        std::make_unique<ReplyDeadline>(*download.reply, std::chrono::milliseconds(ImageLoader::deadlineMs));
}

void load(QObject *target, const QString &text, const QPixmap &placeholder,
          std::function<void(const QPixmap &)> apply)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!ImageLoader::isLoadable(url)) {
        target->setProperty(wantedUrlProperty, QVariant());
        apply(placeholder);
        return;
    }
    const QString key = keyOf(url);
    target->setProperty(wantedUrlProperty, key);
    if (const QPixmap *cached = loader().cache.object(key)) {
        apply(*cached);
        return;
    }
    apply(placeholder);
    const auto [entry, added] = loader().downloads.try_emplace(key);
    entry->second.waiters.append({target, std::move(apply)});
    if (added)
        download(url, key, entry->second);
}

} // namespace

void ImageLoader::setImage(ImageView *view, const QString &url, const QPixmap &placeholder)
{
    if (view)
        load(view, url, placeholder, [view](const QPixmap &pixmap) { view->setPixmap(pixmap); });
}

void ImageLoader::setButtonImage(QAbstractButton *button, const QString &url, const QPixmap &placeholder)
{
    if (button)
        load(button, url, placeholder, [button](const QPixmap &pixmap) { button->setIcon(QIcon(pixmap)); });
}

bool ImageLoader::isLoadable(const QUrl &url)
{
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

QPixmap ImageLoader::cachedImage(const QString &url)
{
    const QPixmap *cached = loader().cache.object(keyOf(QUrl(url, QUrl::StrictMode)));
    return cached ? *cached : QPixmap();
}

bool ImageLoader::isDownloading(const QString &url)
{
    return loader().downloads.contains(keyOf(QUrl(url, QUrl::StrictMode)));
}

void ImageLoader::clearCache()
{
    loader().cache.clear();
}

} // namespace platform
