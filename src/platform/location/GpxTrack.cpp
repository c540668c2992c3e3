#include "platform/location/GpxTrack.h"

#include <QFile>
#include <QXmlStreamReader>
#include <cmath>

namespace platform {

namespace {

// A non-negative number of finite size, also once multiplied by `scale`; none for anything else ("nan",
// "inf", "1e308" × 5, text).
std::optional<double> readMeasure(const QString &text, double scale)
{
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok || !(number >= 0) || !std::isfinite(number * scale))
        return std::nullopt;
    return number * scale;
}

// Reads an <extensions> element whose start tag the reader is on, up to its end tag, for the accuracy in
// metres that phones write there as <hAcc> (in any namespace, at any depth). False when one is unreadable.
// Walked without recursion: the depth is the file's to choose.
bool readExtensions(QXmlStreamReader &xml, std::optional<double> &metres, QString &error)
{
    for (qint64 depth = 1; depth > 0 && !xml.atEnd();) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
        } else if (token == QXmlStreamReader::StartElement && xml.name() != QLatin1String("hAcc")) {
            ++depth;
        } else if (token == QXmlStreamReader::StartElement) {
            const qint64 line = xml.lineNumber();
            metres = readMeasure(xml.readElementText(), 1.0);
            if (!metres) {
                error = QStringLiteral("line %1: an unreadable <hAcc>").arg(line);
                return false;
            }
        }
    }
    return true;
}

// Reads the children of a <trkpt> whose start tag the reader is on, up to its end tag.
std::optional<GpxTrack::Point> readPoint(QXmlStreamReader &xml, QString &error)
{
    const auto attributes = xml.attributes();
    bool latOk = false;
    bool lonOk = false;
    const double lat = attributes.value("lat").toDouble(&latOk);
    const double lon = attributes.value("lon").toDouble(&lonOk);
    GpxTrack::Point point{Coordinate{lat, lon}, std::nullopt, std::nullopt};
    if (!latOk || !lonOk || !point.coordinate.isValid()) {
        error = QStringLiteral("line %1: a track point without a valid lat/lon").arg(xml.lineNumber());
        return std::nullopt;
    }
    std::optional<double> fromHdop;
    std::optional<double> measured;
    while (xml.readNextStartElement()) {
        const auto name = xml.name();
        const qint64 line = xml.lineNumber();
        if (name == QLatin1String("time")) {
            const QDateTime time = QDateTime::fromString(xml.readElementText().trimmed(), Qt::ISODateWithMs);
            if (!time.isValid()) {
                error = QStringLiteral("line %1: an unreadable <time>").arg(line);
                return std::nullopt;
            }
            point.time = time.toUTC();
        } else if (name == QLatin1String("hdop")) {
            fromHdop = readMeasure(xml.readElementText(), GpxTrack::metresPerHdop);
            if (!fromHdop) {
                error = QStringLiteral("line %1: an unreadable <hdop>").arg(line);
                return std::nullopt;
            }
        } else if (name == QLatin1String("extensions")) {
            if (!readExtensions(xml, measured, error))
                return std::nullopt;
        } else {
            xml.skipCurrentElement();
        }
    }
    // The receiver's own estimate in metres beats the rule of thumb.
    point.horizontalAccuracy = measured ? measured : fromHdop;
    return point;
}

} // namespace

GpxTrack GpxTrack::fromFile(const QString &path)
{
    GpxTrack track;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        track.m_error = QStringLiteral("cannot open the track %1: %2").arg(path, file.errorString());
        return track;
    }
    QXmlStreamReader xml(&file);
    QString pointError;
    while (!xml.atEnd() && pointError.isEmpty()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("trkpt"))
            continue;
        if (auto point = readPoint(xml, pointError))
            track.m_points.push_back(*point);
    }
    if (!pointError.isEmpty())
        track.m_error = QStringLiteral("the track %1 is malformed: %2").arg(path, pointError);
    else if (xml.hasError())
        track.m_error = QStringLiteral("the track %1 is malformed: line %2: %3")
                            .arg(path)
                            .arg(xml.lineNumber())
                            .arg(xml.errorString());
    else if (track.m_points.empty())
        track.m_error = QStringLiteral("the track %1 has no track points").arg(path);
    if (!track.isValid())
        track.m_points.clear();
    return track;
}

} // namespace platform
