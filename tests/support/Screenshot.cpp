#include "Screenshot.h"

#include "support/TestPaths.h"

#include <QDir>
#include <QPixmap>
#include <QRegularExpression>
#include <QWidget>

QString saveScreenshot(QWidget *widget, const QString &name)
{
    const QDir folder(QStringLiteral(RUNQUEST_SCREENSHOT_DIR));
    if (!folder.mkpath(QStringLiteral(".")))
        return QString();
    QString fileName = name;
    fileName.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    const QString path = folder.filePath(fileName + QStringLiteral(".png"));
    if (!widget->grab().save(path, "PNG"))
        return QString();
    return path;
}
