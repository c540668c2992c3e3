// runquest_prerender: draws the app's SVG pictures at build time, so that a screen shows them without parsing
// SVG. For each device pixel ratio given, every SVG is drawn at its own size times that ratio, through Qt's
// "svg" image format plugin (the way the image library draws an SVG for a ratio that has none drawn here),
// into <out>/<ratio>x/<stem>.argb32: the width and the height as 32-bit numbers, then the premultiplied
// ARGB32 pixels row by row, in this machine's byte order. Raw pixels, because decoding a PNG makes Qt load
// every image format plugin, and Qt Svg with them; the resource compiler compresses the files.
//
//   runquest_prerender --out DIR --ratios 1,2 resources/images/a.svg resources/images/b.svg ...
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>
#include <cstdint>
#include <cstdio>

namespace {

int failWith(const QString &message)
{
    std::fprintf(stderr, "runquest_prerender: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    // Text in a picture needs the fonts, which come with a GUI application; no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({"out", "Folder the pictures go to.", "folder"});
    parser.addOption({"ratios", "Device pixel ratios to draw at, separated by commas.", "ratios"});
    parser.addPositionalArgument("svg", "SVG files to draw.");
    parser.process(app);

    const QString out = parser.value("out");
    if (out.isEmpty() || !parser.isSet("ratios"))
        return failWith("--out and --ratios are needed");
    for (const QString &ratioText : parser.value("ratios").split(',')) {
        bool isNumber = false;
        const qreal ratio = ratioText.toDouble(&isNumber);
        if (!isNumber || ratio <= 0)
            return failWith("not a device pixel ratio: " + ratioText);
        const QString folder = out + '/' + QString::number(ratio) + 'x';
        if (!QDir().mkpath(folder))
            return failWith("cannot make " + folder);
        for (const QString &svg : parser.positionalArguments()) {
            QImageReader reader(svg, "svg");
            const QSize points = reader.size();
            if (points.isEmpty())
                return failWith(svg + ": no size: " + reader.errorString());
            reader.setScaledSize((QSizeF(points) * ratio).toSize());
            const QImage picture = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            if (picture.isNull())
                return failWith(svg + ": " + reader.errorString());
            QSaveFile file(folder + '/' + QFileInfo(svg).completeBaseName() + ".argb32");
            const std::uint32_t size[2] = {std::uint32_t(picture.width()), std::uint32_t(picture.height())};
            bool written = file.open(QIODevice::WriteOnly) &&
                           file.write(reinterpret_cast<const char *>(size), sizeof size) == sizeof size;
            for (int row = 0; written && row < picture.height(); ++row) {
                const qint64 rowBytes = qint64(picture.width()) * 4;
                written = file.write(reinterpret_cast<const char *>(picture.constScanLine(row)), rowBytes) ==
                          rowBytes;
            }
            if (!written || !file.commit())
                return failWith("cannot write " + file.fileName());
        }
    }
    return 0;
}
