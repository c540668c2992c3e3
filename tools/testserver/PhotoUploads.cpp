/*
 * Receives photo uploads as multipart/form-data bodies, checks them and stores each image under
 * its run id. parseForm splits the body at the boundary, and parsePart reads the headers of each
 * part. receive keeps the text fields, takes the file part named ImageField and saves it. The
 * stored files and the list of uploads are guarded by one mutex, so the numbering per run stays in
 * step with what is on disk. With no folder given, the files go into a temporary folder.
 */
#include "PhotoUploads.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <optional>

namespace {

const QByteArray crlf = QByteArrayLiteral("\r\n");

// One form part: its disposition name, a file name present only for file parts, its Content-Type
// and its raw bytes.
struct Part
{
    QString name;
    std::optional<QString> fileName;
    QString contentType;
    QByteArray content;
};

// The value of `key="…"` in a Content-Disposition header.
std::optional<QString> dispositionValue(const QByteArray &header, const char *key)
{
    // The key must follow the start or a semicolon plus optional spaces, so asking for "name" does
    // not match inside "filename=".
    const QRegularExpression pattern(QStringLiteral("(?:^|;)\\s*%1=\"([^\"]*)\"").arg(QLatin1String(key)));
    const QRegularExpressionMatch match = pattern.match(QString::fromUtf8(header));
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

std::optional<Part> parsePart(const QByteArray &bytes)
{
    // The headers end at the first blank line; a part without one is refused.
    const qsizetype headersEnd = bytes.indexOf(crlf + crlf);
    if (headersEnd < 0)
        return std::nullopt;
    Part part;
    bool named = false;
    // Split on LF and trimmed, so the CR of each CRLF goes too.
    for (const QByteArray &line : bytes.left(headersEnd).split('\n')) {
        const QByteArray header = line.trimmed();
        const qsizetype colon = header.indexOf(':');
        const QByteArray field = header.left(colon).trimmed().toLower();
        const QByteArray value = header.mid(colon + 1).trimmed();
        if (field == "content-disposition" && value.startsWith("form-data")) {
            const std::optional<QString> name = dispositionValue(value.mid(qstrlen("form-data")), "name");
            // A later Content-Disposition line replaces the earlier name and file name.
            named = name.has_value();
            part.name = name.value_or(QString());
            part.fileName = dispositionValue(value.mid(qstrlen("form-data")), "filename");
        } else if (field == "content-type") {
            part.contentType = QString::fromUtf8(value);
        }
    }
    if (!named)
        return std::nullopt;
    // The content runs to the end of the slice, because the CRLF before the next delimiter belongs
    // to the separator.
    part.content = bytes.mid(headersEnd + 2 * crlf.size());
    return part;
}

// The parts of a multipart body, or none when it is not laid out as one.
std::optional<QList<Part>> parseForm(const QByteArray &contentType, const QByteArray &body)
{
    // The boundary may be quoted or not, and it is cut at a quote or a semicolon.
    static const QRegularExpression boundaryPattern(
        QStringLiteral("^multipart/form-data;.*boundary=\"?([^\";]+)\"?"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = boundaryPattern.match(QString::fromLatin1(contentType));
    if (!match.hasMatch())
        return std::nullopt;
    const QByteArray delimiter = "--" + match.captured(1).toLatin1();
    // No preamble is accepted: the body must open with the delimiter line.
    if (!body.startsWith(delimiter + crlf))
        return std::nullopt;
    QList<Part> parts;
    qsizetype position = delimiter.size() + crlf.size();
    const QByteArray separator = crlf + delimiter;
    for (;;) {
        // Example with boundary X: "--X\r\n<part>\r\n--X\r\n<part>\r\n--X--\r\n" gives two parts.
        // The body must end right after "--" or "--\r\n"; anything else after the last delimiter
        // refuses the whole form.
        const qsizetype end = body.indexOf(separator, position);
        if (end < 0)
            return std::nullopt;
        const std::optional<Part> part = parsePart(body.sliced(position, end - position));
        if (!part)
            return std::nullopt;
        parts.append(*part);
        position = end + separator.size();
        const QByteArray rest = body.sliced(position);
        if (rest == "--" || rest == "--" + crlf)
            return parts;
        if (!rest.startsWith(crlf))
            return std::nullopt;
        position += crlf.size();
    }
}

// Decodes the whole image only to get its size; an image that fails to decode gives an empty size,
// and the upload is still stored.
QSize decodedSize(const QByteArray &jpeg)
{
    QBuffer buffer;
    buffer.setData(jpeg);
    QImageReader reader(&buffer, "JPEG");
    return reader.read().size();
}

} // namespace

PhotoUploads::PhotoUploads(const QString &folder)
{
    if (folder.isEmpty()) {
        // The temporary folder and its files are removed together with this object.
        m_temporary =
            std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/runquest-photos-XXXXXX"));
        m_folder = m_temporary->path();
    } else {
        m_folder = QDir(folder).absolutePath();
        // A given folder is made if it is missing; a relative path is taken from the current
        // directory.
        QDir().mkpath(m_folder);
    }
}

PhotoUploads::Outcome PhotoUploads::receive(const FakeServer::Request &request, bool schoolRun)
{
    // Only a run id this server made reaches a file name.
    const QString runId = request.queryValue(QStringLiteral("RunId"));
    // Checked before the body is parsed at all.
    if (!schoolRun)
        return {false, QStringLiteral("跑步记录不存在")};
    const std::optional<QList<Part>> parts = parseForm(request.contentType(), request.body);
    if (!parts)
        return {false, QStringLiteral("表单格式不对")};
    Upload upload;
    upload.runId = runId;
    const Part *image = nullptr;
    for (const Part &part : *parts) {
        // Text parts become fields in their order. File parts not named ImageField are dropped,
        // and a later ImageField replaces an earlier one.
        if (part.fileName) {
            if (part.name == QLatin1String("ImageField"))
                image = &part;
        } else {
            upload.fields.append({part.name, QString::fromUtf8(part.content)});
        }
    }
    // Only the first two and the last two bytes are checked, against the JPEG start and end
    // markers.
    if (!image || !image->content.startsWith("\xff\xd8") || !image->content.endsWith("\xff\xd9"))
        return {false, QStringLiteral("没有照片")};
    upload.fileName = *image->fileName;
    upload.contentType = image->contentType;
    upload.size = image->content.size();
    upload.imageSize = decodedSize(image->content);

    // Counting and writing under one lock keeps two uploads for the same run from getting the same
    // number.
    std::lock_guard lock(m_mutex);
    const auto sameRun = std::count_if(m_received.cbegin(), m_received.cend(),
                                       [&runId](const Upload &earlier) { return earlier.runId == runId; });
    // Example: the third successful upload for run "R" is stored as "<folder>/R-3.jpg"; a failed
    // write is not counted, because it is never appended.
    upload.storedPath = QStringLiteral("%1/%2-%3.jpg").arg(m_folder, runId).arg(sameRun + 1);
    QFile file(upload.storedPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(image->content) != image->content.size())
        return {false, QStringLiteral("照片保存失败")};
    m_received.append(upload);
    return {true, QStringLiteral("photo for run %1: %2x%3 %4 \"%5\" %6 bytes")
                      .arg(runId)
                      .arg(upload.imageSize.width())
                      .arg(upload.imageSize.height())
                      .arg(upload.contentType, upload.fileName)
                      .arg(upload.size)};
}

QList<PhotoUploads::Upload> PhotoUploads::received() const
{
    // Returns a copy, so the caller can read it while uploads keep arriving.
    std::lock_guard lock(m_mutex);
    return m_received;
}
