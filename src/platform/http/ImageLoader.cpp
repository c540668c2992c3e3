#include "platform/http/ImageLoader.h"

#include "platform/http/ReplyDeadline.h"
#include "platform/ui/ImageView.h"

#include <QAbstractButton>
#include <QCache>
#include <QCoreApplication>
#include <QDebug>
#include <QHash>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <functional>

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

struct Loader
{
    QPointer<QNetworkAccessManager> manager;
    QCache<QString, QPixmap> cache{cacheKiB};
    // Downloads under way, by URL, with the views waiting for each.
    QHash<QString, QList<Waiter>> waiting;
};

Loader &loader()
{
    static Loader instance;
    return instance;
}

QNetworkAccessManager *manager()
{
    QPointer<QNetworkAccessManager> &manager = loader().manager;
    if (!manager)
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    return manager;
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
void reportFailure(const char *what)
{
    qInfo().noquote() << "ImageLoader: an image did not load:" << what;
}

void finish(const QString &key, QNetworkReply *reply)
{
    reply->deleteLater();
    const QList<Waiter> waiters = loader().waiting.take(key);
    if (reply->error() != QNetworkReply::NoError) {
        reportFailure(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(reply->error()));
        return;
    }
    // The whole body may have come before its progress was told, when it is too late to abort.
    if (reply->bytesAvailable() > ImageLoader::maxImageBytes) {
        reportFailure("larger than the limit");
        return;
    }
    QPixmap pixmap;
    if (!pixmap.loadFromData(reply->readAll())) {
        reportFailure("not a picture");
        return;
    }
    loader().cache.insert(key, new QPixmap(pixmap), costOf(pixmap));
    for (const Waiter &waiter : waiters) {
        if (waiter.target && waiter.target->property(wantedUrlProperty).toString() == key)
            waiter.apply(pixmap);
    }
}

void download(const QUrl &url, const QString &key)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(ImageLoader::timeoutMs);
    // Redirects may only stay on http(s) and never go from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = manager()->get(request);
    ReplyDeadline::arm(reply, std::chrono::milliseconds(ImageLoader::deadlineMs));
    // Cut off as soon as the body, or the length it announces, is over the limit.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        if (received > ImageLoader::maxImageBytes || total > ImageLoader::maxImageBytes)
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [key, reply] { finish(key, reply); });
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
    auto waiting = loader().waiting.find(key);
    const bool underWay = waiting != loader().waiting.end();
    if (!underWay)
        waiting = loader().waiting.insert(key, {});
    waiting->append({target, std::move(apply)});
    if (!underWay)
        download(url, key);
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
    return loader().waiting.contains(keyOf(QUrl(url, QUrl::StrictMode)));
}

void ImageLoader::clearCache()
{
    loader().cache.clear();
}

} // namespace platform
