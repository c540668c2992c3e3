#pragma once

#include <QAbstractButton>
#include <QMargins>
#include <QPixmap>
#include <QRectF>
#include <QString>

namespace platform {

// A button drawn as a picture, with its title, if any, centred on it in white, or centred in what its title
// margins leave of it. The picture is known by its image name, so a screen can tell which one a button shows.
class ImageButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit ImageButton(QWidget *parent = nullptr);
    // A button of that object name showing the picture, read out by assistive tools by `accessibleName`.
    static ImageButton *create(QWidget *parent, const char *objectName, const QString &imageName,
                               const QString &accessibleName = {});

    // The picture of the normal state; an empty name takes it away.
    void setBackgroundImage(const QString &imageName);
    QString backgroundImageName() const { return m_backgroundName; }

    // Keeps the title this far from the button's edges, clear of what a screen lays over an end of it.
    void setTitleMargins(const QMargins &margins);
    // Where the title's text is drawn, in the button's coordinates.
    QRectF titleRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_backgroundName;
    QPixmap m_background;
    QMargins m_titleMargins;
};

} // namespace platform
