#pragma once

#include "model/PhotoUploadReply.h"
#include "net/RunsApi.h"
#include "platform/http/MultipartForm.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

class QObject;

// The school run's photo proof: the photo scaled down to a width, and its upload (RunsApi::UploadPhoto) as a
// multipart form with text fields before it. The upload is the app's only multipart request; the server
// receives exactly the body form() builds, the image as the file "x1234.png" of type "image/jpeg" in the
// field "ImageField".
class UploadImage
{
public:
    using Parameters = QList<std::pair<QString, QString>>;
    // The reply read, or none: a transport failure, a timeout, a status outside 200-299 or a body that is
    // not JSON. Without a reply, `unconfirmed` says that the photo may have arrived all the same (only a
    // failure to connect says it did not).
    using Done = std::function<void(std::optional<PhotoUploadReply> reply, bool unconfirmed)>;

    // The image at the size's width and the height that keeps its proportions, truncated; the size's height
    // is not used. One pixel per point, smoothly scaled. A null image when either side would be empty.
    static QImage imageWithImageSimple(const QImage &image, QSize size);
    // The image as JPEG at the highest quality; empty for a null image.
    static QByteArray jpegData(const QImage &image);
    // The fields in the given order, a field named "pic" left out, then the image part.
    static platform::MultipartForm form(const QByteArray &jpeg, const Parameters &parameters);
    // Uploads the image as JPEG with the fields as the run's photo. Returns at once; `done` comes later on
    // this thread, and only while `context` lives.
    static void PostImageRequest(QObject *context, const RunsApi &runs, const UrlValue &runId,
                                 const QImage &image, const Parameters &parameters, Done done);
};
