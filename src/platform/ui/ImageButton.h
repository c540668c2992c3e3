#pragma once

#include <QAbstractButton>
#include <QPixmap>
#include <QString>

namespace platform {

// A button drawn as a picture, with its title, if any, centred on it in white. The picture is known by its
// image name, so a screen can tell which one a button shows.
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

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_backgroundName;
    QPixmap m_background;
};

} // namespace platform
