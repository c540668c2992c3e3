/*
 * Prepares and sends the run's photo. imageWithImageSimple scales it to a width, and jpegData
 * encodes it. form wraps the JPEG after the text fields. PostImageRequest hands that form to
 * RunsApi::UploadPhoto and folds its success and failure callbacks into one Done call.
 */
#include "services/UploadImage.h"

#include "platform/http/HttpError.h"

#include <QBuffer>
#include <QJsonValue>
#include <limits>

QImage UploadImage::imageWithImageSimple(const QImage &image, QSize size)
{
    if (image.isNull() || image.width() <= 0 || size.width() <= 0)
        return {};
    // The height follows the width ratio and is computed in 64 bits so the product cannot
    // overflow: a 3000×4000 image at width 750 gives 4000·750/3000 = 1000.
    const qint64 height = qint64(image.height()) * size.width() / image.width();
    // A very thin image can truncate to zero rows, and a very wide target can exceed int; both
    // give a null image.
    if (height <= 0 || height > std::numeric_limits<int>::max())
        return {};
    QImage scaled = image.scaled(size.width(), int(height), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(1);
    return scaled;
}

QByteArray UploadImage::jpegData(const QImage &image)
{
    QByteArray jpeg;
    if (image.isNull())
        return jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 100);
    return jpeg;
}

platform::MultipartForm UploadImage::form(const QByteArray &jpeg, const Parameters &parameters)
{
    platform::MultipartForm form;
    for (const auto &[name, value] : parameters) {
        // A "pic" parameter is dropped, so the photo travels only as the file part added after the
        // fields.
        if (name != QLatin1String("pic"))
            form.addField(name, value);
    }
    form.addFile(QStringLiteral("ImageField"), QStringLiteral("x1234.png"), QByteArrayLiteral("image/jpeg"),
                 jpeg);
    return form;
}

void UploadImage::PostImageRequest(QObject *context, const RunsApi &runs, const UrlValue &runId,
                                   const QImage &image, const Parameters &parameters, Done done)
{
    runs.UploadPhoto(
        context, runId, form(jpegData(image), parameters),
        [done](const QJsonValue &reply) {
            // An undefined reply counts as no reply and as unconfirmed; any other reply is parsed.
            if (done)
                done(reply.isUndefined() ? std::nullopt
                                         : std::optional<PhotoUploadReply>(PhotoUploadReply::fromReply(reply)),
                     reply.isUndefined());
        },
        [done](const platform::HttpError &error) {
            // A failure passes on the error's own judgement of whether the server may have
            // received the photo.
            if (done)
                done(std::nullopt, error.mayHaveReachedServer);
        });
}
