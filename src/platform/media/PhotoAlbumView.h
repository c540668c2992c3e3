#pragma once

#include "platform/media/PhotoPicker.h"

#include <QPointer>
#include <QThreadPool>
#include <QWidget>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace platform {

class Window;

// The pictures of one folder as a sheet over the whole key window (or in a window of its own when there is
// none), to choose one photo from: the title "选择照片", a "取消" button and the pictures as square
// thumbnails in three columns, newest first, scrolling; an empty folder says so. One tap on a picture answers
// with it, read upright (PhotoPicker::readImage); the cancel answers none; either closes the sheet. `done`
// comes at most once, and never once `context` is gone: the sheet closes with it, unanswered. Thumbnails are
// read on worker threads, so a folder of many large photos does not hold up the window; a file that turns out
// to be no picture leaves the grid. A picture too large to read stays, its cell saying "图片过大" where no
// thumbnail could be made, and a tap on it answers none with tooLarge, for the screen to tell the player.
class PhotoAlbumView : public QWidget
{
    Q_OBJECT

public:
    static PhotoAlbumView *show(const QString &folder, QObject *context, PhotoPicker::Done done);

    ~PhotoAlbumView() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    PhotoAlbumView(const QString &folder, QObject *context, PhotoPicker::Done done);
    void buildSheet();
    // The side of a square cell of the grid, in pixels.
    int cellSide() const;
    void loadThumbnails();
    void showThumbnail(int index, const PickedPhoto &thumbnail);
    void choose(int index);
    void dropPicture(int index);
    void layoutPictures();
    void answer(PickedPhoto picked);
    void takeDown();

    QStringList m_paths;
    // One button per path, null once its file proved to be no picture.
    std::vector<QToolButton *> m_pictures;
    PhotoPicker::Done m_done;
    QLabel *m_title = nullptr;
    QPushButton *m_cancel = nullptr;
    QWidget *m_separator = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_grid = nullptr;
    QLabel *m_empty = nullptr;
    QPointer<Window> m_host;
    bool m_closed = false;
    // Its reads post to this object; the destructor drops the queued ones and waits for the running ones.
    QThreadPool m_thumbnailReaders;
};

} // namespace platform
