#include "platform/ui/ImageLibrary.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QResource>
#include <QSet>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

Q_LOGGING_CATEGORY(lcImages, "runquest.images")

const QString imageFolder = QStringLiteral(":/resources/images/");

// "p1.png" → "p1", "首页.html_20.png" → "首页.html_20"; only an image suffix is taken off, so a dot inside
// the name stays part of the stem.
QString stemOf(const QString &name)
{
    static const QStringList imageSuffixes{".png", ".jpg", ".jpeg", ".svg"};
    for (const QString &suffix : imageSuffixes) {
        if (name.endsWith(suffix, Qt::CaseInsensitive))
            return name.chopped(suffix.size());
    }
    return name;
}

qreal devicePixelRatio()
{
    return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
}

QPixmap blankPixmap(const QSizeF &points, qreal ratio)
{
    QPixmap pixmap((points * ratio).toSize());
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// The pixels drawn at build time (tools/prerender) from an SVG for the ratio, or a null pixmap when the build
// drew none for it: a width and a height as 32-bit numbers, then premultiplied ARGB32 rows.
QPixmap prerenderedPicture(const QString &stem, qreal ratio)
{
    const QResource resource(imageFolder + QString::number(ratio) + "x/" + stem + ".argb32");
    if (!resource.isValid())
        return {};
    const QByteArray data = resource.uncompressedData();
    std::uint32_t size[2] = {0, 0};
    if (data.size() < qsizetype(sizeof size))
        return {};
    std::memcpy(size, data.constData(), sizeof size);
    const qsizetype rowBytes = qsizetype(size[0]) * 4;
    if (data.size() != qsizetype(sizeof size) + rowBytes * qsizetype(size[1]))
        return {};
    const QImage pixels(reinterpret_cast<const uchar *>(data.constData()) + sizeof size, int(size[0]),
                        int(size[1]), rowBytes, QImage::Format_ARGB32_Premultiplied);
    // A copy: the image above only lends the resource's data.
    return QPixmap::fromImage(pixels.copy());
}

// The picture of an SVG at the ratio: the one drawn at build time, else the SVG drawn now through Qt's "svg"
// image format plugin, which loads Qt Svg at its first use only. Both draw the SVG's own size times the
// ratio.
QPixmap svgPicture(const QString &stem, qreal ratio)
{
    QPixmap pixmap = prerenderedPicture(stem, ratio);
    if (pixmap.isNull()) {
        QImageReader reader(imageFolder + stem + ".svg", "svg");
        const QSize points = reader.size();
        if (points.isEmpty())
            return {};
        reader.setScaledSize((QSizeF(points) * ratio).toSize());
        pixmap = QPixmap::fromImageReader(&reader);
    }
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

const QJsonObject &manifest()
{
    static const QJsonObject recipes = [] {
        QFile file(imageFolder + "manifest.json");
        if (!file.open(QIODevice::ReadOnly)) {
            qCWarning(lcImages) << "no image manifest at" << file.fileName();
            return QJsonObject();
        }
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
        if (!document.isObject())
            qCWarning(lcImages) << "image manifest is not a JSON object:" << error.errorString();
        return document.object();
    }();
    return recipes;
}

// Recipe language of manifest.json, one layer after another on a transparent image of "size" [w, h] points:
//   "rect" [x, y, w, h] (default: the whole image), "shape" "circle" | "roundedRect" | "rect" (none: text
//   only), "radius", "fill" colour or "gradient" [top colour, ..., bottom colour], "stroke" colour and
//   "strokeWidth", "text" (bold, centred on its ink), "textColor", "fontSize" in pixels, "textOutline"
//   colour.
QPainterPath layerShape(const QJsonObject &layer, const QRectF &box)
{
    const QString shape = layer["shape"].toString();
    QPainterPath path;
    if (shape == "circle")
        path.addEllipse(box);
    else if (shape == "roundedRect")
        path.addRoundedRect(box, layer["radius"].toDouble(), layer["radius"].toDouble());
    else if (shape == "rect")
        path.addRect(box);
    return path;
}

QBrush layerFill(const QJsonObject &layer, const QRectF &box)
{
    const QJsonArray stops = layer["gradient"].toArray();
    if (stops.size() < 2)
        return layer.contains("fill") ? QBrush(QColor(layer["fill"].toString())) : QBrush(Qt::NoBrush);
    QLinearGradient gradient(box.topLeft(), box.bottomLeft());
    for (qsizetype i = 0; i < stops.size(); ++i)
        gradient.setColorAt(qreal(i) / qreal(stops.size() - 1), QColor(stops.at(i).toString()));
    return gradient;
}

void drawLayerText(QPainter &painter, const QJsonObject &layer, const QRectF &box)
{
    const QString text = layer["text"].toString();
    if (text.isEmpty())
        return;
    QFont font;
    font.setFamilies({"Noto Sans CJK SC", "DejaVu Sans"});
    font.setBold(true);
    font.setPixelSize(qRound(layer["fontSize"].toDouble(box.height() * 0.6)));
    QPainterPath glyphs;
    glyphs.addText(0, 0, font, text);
    glyphs.translate(box.center() - glyphs.boundingRect().center());
    if (layer.contains("textOutline")) {
        const QPen outline(QColor(layer["textOutline"].toString()), qMax(1.0, font.pixelSize() / 7.0),
                           Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.strokePath(glyphs, outline);
    }
    painter.fillPath(glyphs,
                     layer.contains("textColor") ? QColor(layer["textColor"].toString()) : QColor(Qt::white));
}

QRectF layerBox(const QJsonObject &layer, const QSizeF &points)
{
    const QJsonArray rect = layer["rect"].toArray();
    if (rect.size() != 4)
        return QRectF(QPointF(), points);
    return QRectF(rect[0].toDouble(), rect[1].toDouble(), rect[2].toDouble(), rect[3].toDouble());
}

QPixmap drawRecipe(const QJsonObject &recipe, qreal ratio)
{
    const QJsonArray size = recipe["size"].toArray();
    const QSizeF points(size.at(0).toDouble(), size.at(1).toDouble());
    if (points.isEmpty())
        return {};
    QPixmap pixmap = blankPixmap(points, ratio);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const QJsonValue &value : recipe["layers"].toArray()) {
        const QJsonObject layer = value.toObject();
        const qreal strokeWidth = layer.contains("stroke") ? layer["strokeWidth"].toDouble(1) : 0;
        // The stroke is kept inside the layer's rect so a circle of 30 points stays 30 points wide.
        const QRectF box = layerBox(layer, points);
        const QRectF shapeBox =
            box.adjusted(strokeWidth / 2, strokeWidth / 2, -strokeWidth / 2, -strokeWidth / 2);
        const QPainterPath shape = layerShape(layer, shapeBox);
        if (!shape.isEmpty()) {
            painter.setPen(strokeWidth > 0 ? QPen(QColor(layer["stroke"].toString()), strokeWidth)
                                           : QPen(Qt::NoPen));
            painter.setBrush(layerFill(layer, shapeBox));
            painter.drawPath(shape);
        }
        drawLayerText(painter, layer, box);
    }
    return pixmap;
}

QPixmap load(const QString &name)
{
    const QString stem = stemOf(name);
    const qreal ratio = devicePixelRatio();
    if (!name.endsWith(".svg", Qt::CaseInsensitive) && QFile::exists(imageFolder + name))
        return QPixmap(imageFolder + name);
    if (QFile::exists(imageFolder + stem + ".svg"))
        return svgPicture(stem, ratio);
    if (manifest().contains(name))
        return drawRecipe(manifest()[name].toObject(), ratio);
    return {};
}

// Null results are cached as well, so a missing name costs one lookup.
QPixmap cachedPixmap(const QString &name)
{
    static QHash<QString, QPixmap> cache;
    auto found = cache.constFind(name);
    if (found == cache.constEnd())
        found = cache.insert(name, load(name));
    return *found;
}

} // namespace

QPixmap ImageLibrary::named(const QString &name)
{
    static QSet<QString> reportedMissing;
    const QPixmap pixmap = cachedPixmap(name);
    if (pixmap.isNull() && !reportedMissing.contains(name)) {
        reportedMissing.insert(name);
        qCWarning(lcImages) << "no image named" << name;
    }
    return pixmap;
}

QIcon ImageLibrary::icon(const QString &name)
{
    const QPixmap pixmap = named(name);
    return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

bool ImageLibrary::exists(const QString &name)
{
    return !cachedPixmap(name).isNull();
}

} // namespace platform
