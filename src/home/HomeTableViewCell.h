#pragma once

#include "platform/ui/ListRow.h"

#include <QList>
#include <QString>

class QLabel;

namespace platform {
class ImageView;
}

// One row of the main menu's friends ranking: the rank as a medal or digit images, the friend's head, name,
// score, distance and character. The menu fills the outlets (found by their object names); the row lays them
// out and shows its selected background while it is pressed.
class HomeTableViewCell : public platform::ListRow
{
    Q_OBJECT

public:
    // Design points on the 375-point design width.
    static constexpr double rowHeight = 71;

    // A rank view and the image it shows.
    struct RankImage
    {
        QString outlet;
        QString image;
    };
    // The rank views shown for rank r (1 for the first row) and their images: a medal for 1 to 3, one digit
    // image for 4 to 9, two for 10 to 99, none from 100 on.
    static QList<RankImage> rankImages(qint64 rank);

    explicit HomeTableViewCell(QWidget *parent = nullptr);

    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *lifeForceLabel() const { return m_lifeForceLabel; }
    QLabel *meterLabel() const { return m_meterLabel; }
    platform::ImageView *headPhotoImageview() const { return m_headPhotoImageview; }
    platform::ImageView *roleImageview() const { return m_roleImageview; }
    platform::ImageView *bgImageView() const { return m_bgImageView; }
    // The seven rank views, in the order rankImageView, rankImageView2, rankImageView21, rankImageView22,
    // rankImageView31, rankImageView32, rankImageView33.
    QList<platform::ImageView *> rankViews() const { return m_rankViews; }

    void setBackgroundImage(const QPixmap &pixmap);
    void setSelectedBackgroundImage(const QPixmap &pixmap);

protected:
    void stateChanged() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    platform::ImageView *addImageView(const char *outlet);
    QLabel *addLabel(const char *outlet, Qt::Alignment alignment);
    void placeViews();

    platform::ImageView *m_backgroundView;
    platform::ImageView *m_selectedBackgroundView;
    platform::ImageView *m_bgImageView;
    QList<platform::ImageView *> m_rankViews;
    platform::ImageView *m_headPhotoImageview;
    platform::ImageView *m_roleImageview;
    QLabel *m_nameLabel;
    QLabel *m_lifeForceLabel;
    QLabel *m_meterLabel;
};
