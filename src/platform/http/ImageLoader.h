#pragma once

#include <QPixmap>
#include <QString>
#include <QUrl>

class QAbstractButton;

namespace platform {

class ImageView;

// Pictures from the network for image views and buttons: the placeholder at once, the downloaded picture
// when it arrives. Pictures are kept in memory by URL, so a list that fills the same head image into many
// rows downloads it once, and a row filled again shows it at once.
//
// Only absolute http(s) URLs are fetched; anything else (a file, a resource, an empty or broken text) leaves
// the placeholder, since the URLs come from the server. A failed download also leaves the placeholder. A
// picture reaches a view only while the view lives and still asks for that URL: a view deleted, or given
// another URL, before the download ends gets nothing from it.
//
// For the GUI thread only, like the pixmaps it hands out.
class ImageLoader
{
public:
    ImageLoader() = delete;

    // A download gives up when nothing arrives for this long or when it has not ended by its deadline, and a
    // body larger than this is dropped.
    static constexpr int timeoutMs = 60000;
    static constexpr int deadlineMs = 120000;
    static constexpr qint64 maxImageBytes = 8 * 1024 * 1024;

    static void setImage(ImageView *view, const QString &url, const QPixmap &placeholder);
    // The button's icon, which the caller sizes to the button to make it its background.
    static void setButtonImage(QAbstractButton *button, const QString &url, const QPixmap &placeholder);

    // Whether the URL would be fetched: absolute http or https with a host.
    static bool isLoadable(const QUrl &url);
    // The picture kept for the URL, or a null pixmap.
    static QPixmap cachedImage(const QString &url);
    // Whether the URL's download is under way.
    static bool isDownloading(const QString &url);
    static void clearCache();
};

} // namespace platform
