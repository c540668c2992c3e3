/*
 * Grabs a widget's current rendering, either into a PNG file in the build's screenshot folder or
 * into a count of pixels near a colour.
 */
#include "Screenshot.h"

#include "support/TestPaths.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QWidget>

QString saveScreenshot(QWidget *widget, const QString &name)
{
    const QDir folder(QStringLiteral(RUNQUEST_SCREENSHOT_DIR));
    // mkpath(".") creates the folder and its parents; on failure an empty path is returned and the
    // test is not failed.
    if (!folder.mkpath(QStringLiteral(".")))
        return QString();
    QString fileName = name;
    // "Run map/1" becomes "Run_map_1", so a slash cannot lead out of the folder.
    fileName.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    const QString path = folder.filePath(fileName + QStringLiteral(".png"));
    if (!widget->grab().save(path, "PNG"))
        return QString();
    return path;
}

int pixelsOfColour(QWidget *widget, const QColor &colour, int tolerance)
{
    const QImage image = widget->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Each channel is compared on its own and alpha is ignored: with tolerance 24,
            // (130,20,20) matches (110,0,0) but (135,0,0) does not.
            if (qAbs(pixel.red() - colour.red()) <= tolerance &&
                qAbs(pixel.green() - colour.green()) <= tolerance &&
                qAbs(pixel.blue() - colour.blue()) <= tolerance)
                ++count;
        }
    return count;
}
