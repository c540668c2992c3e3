#include "platform/media/PhotoAlbumView.h"

#include "platform/ui/Prompt.h"
#include "platform/ui/Scale.h"
#include "platform/ui/Theme.h"
#include "platform/ui/Window.h"

#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <cmath>
#include <utility>

namespace platform {

namespace {

constexpr int kColumns = 3;
constexpr int kGap = 2;
constexpr double kDesignBarHeight = 44;

// A square of `side` pixels from the middle of the picture, upright. The reader decodes at about that size
// (a JPEG decodes at a fraction of its size for little work), so a large photo costs little; a format that
// decodes only whole may be too large to read (the answer's tooLarge). None when the file is no picture. Runs
// on a worker thread.
PickedPhoto squareThumbnail(const QString &path, int side)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (stored.isValid() && !stored.isEmpty())
        reader.setScaledSize(stored.scaled(side, side, Qt::KeepAspectRatioByExpanding));
    const QImage image = reader.read();
    if (image.isNull())
        return {std::nullopt, PhotoPicker::isTooLargeToRead(stored)};
    const QImage covering =
        image.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return {covering.copy((covering.width() - side) / 2, (covering.height() - side) / 2, side, side)};
}

} // namespace

PhotoAlbumView *PhotoAlbumView::show(const QString &folder, QObject *context, PhotoPicker::Done done)
{
    auto *view = new PhotoAlbumView(folder, context, std::move(done));
    view->m_host = Window::keyWindow();
    if (view->m_host) {
        view->m_host->addOverlay(view);
    } else {
        view->resize(Scale::designSize());
        view->QWidget::show();
    }
    view->raise();
    view->setFocus();
    view->loadThumbnails();
    return view;
}

PhotoAlbumView::PhotoAlbumView(const QString &folder, QObject *context, PhotoPicker::Done done)
    : m_done(std::move(done))
{
    // Modal for keys too, as an alert is: a text field below must not take typing meant for nothing.
    setFocusPolicy(Qt::StrongFocus);
    const QFileInfoList files = QDir(folder).entryInfoList(PhotoPicker::imageNamePatterns(),
                                                           QDir::Files | QDir::Readable, QDir::Time);
    for (const QFileInfo &file : files)
        m_paths.append(file.filePath());
    buildSheet();
    if (context) {
        connect(context, &QObject::destroyed, this, [this] {
            m_done = {};
            takeDown();
        });
    }
}

PhotoAlbumView::~PhotoAlbumView()
{
    m_thumbnailReaders.clear();
    m_thumbnailReaders.waitForDone();
}

void PhotoAlbumView::buildSheet()
{
    setStyleSheet(QStringLiteral("#albumTitle, #albumEmpty { color: %1; }"
                                 "#albumCancel { color: %2; background: transparent; border: none; }"
                                 "#albumCancel:pressed { color: %3; }"
                                 "#albumSeparator { background: %4; }"
                                 "#albumPicture { border: none; background: %4; color: %1; }"
                                 "QScrollArea, #albumGrid { background: transparent; border: none; }")
                      .arg(Theme::css(Theme::Colour::DialogText), Theme::css(Theme::Colour::DialogAction),
                           Theme::css(Theme::Colour::DialogPressed),
                           Theme::css(Theme::Colour::DialogSeparator)));

    m_title = new QLabel(QStringLiteral("选择照片"), this);
    m_title->setObjectName("albumTitle");
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setFont(Scale::font(17, true));

    // Over the title's left end, so the title stays centred on the sheet.
    m_cancel = new QPushButton(Prompt::cancelTitle(), this);
    m_cancel->setObjectName("albumCancel");
    m_cancel->setFont(Scale::font(17));
    m_cancel->setCursor(Qt::PointingHandCursor);
    connect(m_cancel, &QPushButton::clicked, this, [this] { answer({}); });

    m_separator = new QWidget(this);
    m_separator->setObjectName("albumSeparator");
    m_separator->setAttribute(Qt::WA_StyledBackground);

    m_scroll = new QScrollArea(this);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_grid = new QWidget;
    m_grid->setObjectName("albumGrid");
    for (int index = 0; index < m_paths.size(); ++index) {
        auto *picture = new QToolButton(m_grid);
        picture->setObjectName("albumPicture");
        picture->setCursor(Qt::PointingHandCursor);
        connect(picture, &QToolButton::clicked, this, [this, index] { choose(index); });
        m_pictures.push_back(picture);
    }
    m_scroll->setWidget(m_grid);

    m_empty = new QLabel(QStringLiteral("相册中没有照片"), this);
    m_empty->setObjectName("albumEmpty");
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setFont(Scale::font(15));
}

void PhotoAlbumView::resizeEvent(QResizeEvent *)
{
    const int barHeight = int(std::lround(Scale::pt(kDesignBarHeight)));
    m_title->setGeometry(0, 0, width(), barHeight);
    const int margin = int(std::lround(Scale::pt(8)));
    m_cancel->setGeometry(margin, 0, m_cancel->sizeHint().width() + 2 * margin, barHeight);
    m_cancel->raise();
    m_separator->setGeometry(0, barHeight, width(), 1);
    const QRect below(0, barHeight + 1, width(), qMax(0, height() - barHeight - 1));
    m_scroll->setGeometry(below);
    m_empty->setGeometry(below);
    layoutPictures();
}

void PhotoAlbumView::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Theme::colour(Theme::Colour::DialogGround));
}

int PhotoAlbumView::cellSide() const
{
    // The scroll bar's room is kept whether it shows or not, so showing it never reflows the grid.
    const int width = m_scroll->width() - m_scroll->verticalScrollBar()->sizeHint().width();
    return qMax(1, (width - (kColumns - 1) * kGap) / kColumns);
}

void PhotoAlbumView::layoutPictures()
{
    const int side = cellSide();
    int placed = 0;
    for (QToolButton *picture : m_pictures) {
        if (!picture)
            continue;
        picture->setGeometry((placed % kColumns) * (side + kGap), (placed / kColumns) * (side + kGap), side,
                             side);
        picture->setIconSize(QSize(side, side));
        ++placed;
    }
    const int rows = (placed + kColumns - 1) / kColumns;
    m_grid->resize(kColumns * (side + kGap) - kGap, qMax(0, rows * (side + kGap) - kGap));
    m_scroll->setVisible(placed > 0);
    m_empty->setVisible(placed == 0);
}

void PhotoAlbumView::loadThumbnails()
{
    const int pixels = int(std::ceil(cellSide() * devicePixelRatioF()));
    for (int index = 0; index < m_paths.size(); ++index) {
        // The reader captures no widget: only this object, which outlives every read (see the destructor).
        m_thumbnailReaders.start([this, index, path = m_paths.at(index), pixels] {
            const PickedPhoto thumbnail = squareThumbnail(path, pixels);
            QMetaObject::invokeMethod(
                this, [this, index, thumbnail] { showThumbnail(index, thumbnail); }, Qt::QueuedConnection);
        });
    }
}

void PhotoAlbumView::showThumbnail(int index, const PickedPhoto &thumbnail)
{
    QToolButton *picture = m_pictures.at(index);
    if (!picture)
        return;
    if (thumbnail.tooLarge) {
        picture->setFont(Scale::font(13));
        picture->setText(QStringLiteral("图片过大"));
        return;
    }
    if (!thumbnail.photo) {
        dropPicture(index);
        return;
    }
    QPixmap pixmap = QPixmap::fromImage(*thumbnail.photo);
    pixmap.setDevicePixelRatio(devicePixelRatioF());
    picture->setIcon(pixmap);
}

void PhotoAlbumView::choose(int index)
{
    PickedPhoto picked = PhotoPicker::readImage(m_paths.at(index));
    // Gone or spoilt since the album opened: the player chooses another.
    if (!picked.photo && !picked.tooLarge) {
        dropPicture(index);
        return;
    }
    answer(std::move(picked));
}

void PhotoAlbumView::dropPicture(int index)
{
    delete std::exchange(m_pictures[index], nullptr);
    layoutPictures();
}

void PhotoAlbumView::answer(PickedPhoto picked)
{
    if (m_closed)
        return;
    // Taken out first: `done` may close the screen, and with it this sheet.
    PhotoPicker::Done done = std::exchange(m_done, {});
    takeDown();
    if (done)
        done(std::move(picked));
}

void PhotoAlbumView::takeDown()
{
    if (m_closed)
        return;
    m_closed = true;
    m_thumbnailReaders.clear();
    hide();
    if (m_host)
        m_host->removeOverlay(this);
    else
        deleteLater();
}

} // namespace platform
