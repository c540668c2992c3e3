#pragma once
// Pictures of screens as the tests left them, for a person to look at after a run.

#include <QString>

class QColor;

class QWidget;

// Saves the widget as <RUNQUEST_SCREENSHOT_DIR>/<name>.png, creating the folder; returns the file's path,
// or an empty text when it could not be written. Characters unfit for a file name become "_".
QString saveScreenshot(QWidget *widget, const QString &name);

// How many pixels of the widget, drawn as it is now, lie within `tolerance` of `colour` on every channel.
int pixelsOfColour(QWidget *widget, const QColor &colour, int tolerance = 24);
