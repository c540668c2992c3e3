/*
 * Holds the checks and scratch files that the fuzz targets share. `require` aborts when an
 * expectation breaks. `scratchFolder` creates one temporary folder on its first call and returns
 * that same folder on every later call. `writeScratchFile` rewrites a named file in that folder,
 * and any failure to open or write it goes through `require`.
 */
#include "FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

void FuzzSupport::require(bool holds, const char *what)
{
    if (holds)
        return;
    std::fprintf(stderr, "fuzz expectation broken: %s\n", what);
    std::abort();
}

QString FuzzSupport::scratchFolder()
{
    // Writing each input to a disk would make the file parsers' targets wait on the disk, not the parser.
    static const QString base =
        QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    // Static, so the folder is made once per process and every input reuses it.
    static QTemporaryDir folder(base + QStringLiteral("/runquest-fuzz-XXXXXX"));
    require(folder.isValid(), "a scratch folder");
    return folder.path();
}

QString FuzzSupport::writeScratchFile(const QString &name, const uint8_t *data, size_t size)
{
    const QString path = scratchFolder() + u'/' + name;
    QFile file(path);
    // Truncate, so a shorter input leaves no tail of the previous one.
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "a scratch file opens");
    require(file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size),
            "a scratch file takes the input");
    return path;
}
