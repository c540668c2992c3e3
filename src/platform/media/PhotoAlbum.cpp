/*
 * Writes an image as a new PNG in the machine's pictures folder, named from the current time to
 * the millisecond.
 */
#include "platform/media/PhotoAlbum.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QStandardPaths>

namespace platform {

bool PhotoAlbum::save(const QImage &image)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // mkpath makes the folder when it is missing; an empty location or a failed creation refuses
    // the save.
    if (image.isNull() || folder.isEmpty() || !QDir().mkpath(folder))
        return false;
    const QString stem =
        QStringLiteral("runquest-%1").arg(QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss-zzz"));
    // Two saves within one millisecond get their own files.
    QString path = QDir(folder).filePath(stem + QStringLiteral(".png"));
    // While the name is taken, tries stem-2.png, stem-3.png and so on until one is free.
    for (int n = 2; QFile::exists(path); ++n)
        path = QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(stem).arg(n));
    return image.save(path);
}

} // namespace platform
