/*
 * Builds one ranking row's child views, each named after its outlet so the menu can find it by
 * object name, and lays them out on the design grid whenever the row is resized. The menu asks
 * rankImages which rank views and images a rank needs, hides all seven rank views and shows only
 * those. The selected background follows the row's pressed state through stateChanged, and the
 * head photo is clipped again at every layout because its size follows the scale.
 */
#include "home/HomeTableViewCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Theme.h"

#include <QBitmap>
#include <QLabel>
#include <QPainter>

using platform::ImageView;

namespace {

// The rank views' outlets, in the order of rankViews().
const char *const rankOutlets[] = {"rankImageView",   "rankImageView2",  "rankImageView21", "rankImageView22",
                                   "rankImageView31", "rankImageView32", "rankImageView33"};

// Turns one decimal digit into its image name: '7' gives number_07.png, the same pattern the
// one-digit rank uses.
QString digitImage(QChar digit)
{
    return QStringLiteral("number_0%1.png").arg(digit);
}

} // namespace

// For rank 42 the digits are "42", so rankImageView21 shows number_04.png and rankImageView22
// number_02.png. Rank 0, a negative rank or a rank of 100 or more gives an empty list, so no rank
// view shows.
QList<HomeTableViewCell::RankImage> HomeTableViewCell::rankImages(qint64 rank)
{
    if (rank >= 1 && rank <= 3)
        return {{"rankImageView", QStringLiteral("图标_no0%1.png").arg(rank)}};
    if (rank >= 4 && rank <= 9)
        return {{"rankImageView2", QStringLiteral("number_0%1.png").arg(rank)}};
    if (rank >= 10 && rank <= 99) {
        const QString digits = QString::number(rank);
        // at(0) is the tens digit and goes to the left view; at(1) is the units.
        return {{"rankImageView21", digitImage(digits.at(0))}, {"rankImageView22", digitImage(digits.at(1))}};
    }
    return {};
}

// Siblings made later are drawn over earlier ones, so the three backgrounds are made first and lie
// under the rank, head, name and character views. The selected background starts hidden until the
// row is pressed.
HomeTableViewCell::HomeTableViewCell(QWidget *parent) : platform::ListRow(parent)
{
    m_backgroundView = addImageView("backgroundView");
    m_selectedBackgroundView = addImageView("selectedBackgroundView");
    m_selectedBackgroundView->hide();
    m_bgImageView = addImageView("bgImageView");
    // Appended in rankOutlets order, which placeViews and rankViews rely on by position.
    for (const char *outlet : rankOutlets)
        m_rankViews.append(addImageView(outlet));
    m_headPhotoImageview = addImageView("headPhotoImageview");
    m_headPhotoImageview->setContentMode(ImageView::ContentMode::AspectFill);
    m_roleImageview = addImageView("roleImageview");
    m_roleImageview->setContentMode(ImageView::ContentMode::AspectFit);
    m_nameLabel = addLabel("nameLabel", Qt::AlignLeft | Qt::AlignVCenter);
    m_meterLabel = addLabel("meterLabel", Qt::AlignLeft | Qt::AlignVCenter);
    m_lifeForceLabel = addLabel("lifeForceLabel", Qt::AlignRight | Qt::AlignVCenter);
}

ImageView *HomeTableViewCell::addImageView(const char *outlet)
{
    // The row is the parent, so it owns the view and deletes it with itself.
    auto *view = new ImageView(this);
    view->setObjectName(QLatin1String(outlet));
    return view;
}

QLabel *HomeTableViewCell::addLabel(const char *outlet, Qt::Alignment alignment)
{
    auto *label = new QLabel(this);
    label->setObjectName(QLatin1String(outlet));
    label->setAlignment(alignment);
    label->setStyleSheet(
        QStringLiteral("color: %1;").arg(platform::Theme::css(platform::Theme::Colour::RowText)));
    return label;
}

void HomeTableViewCell::setBackgroundImage(const QPixmap &pixmap)
{
    m_backgroundView->setPixmap(pixmap);
}

void HomeTableViewCell::setSelectedBackgroundImage(const QPixmap &pixmap)
{
    m_selectedBackgroundView->setPixmap(pixmap);
}

// Shows the selected background only while the row is pressed.
void HomeTableViewCell::stateChanged()
{
    m_selectedBackgroundView->setVisible(isPressed());
}

void HomeTableViewCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeViews();
}

void HomeTableViewCell::placeViews()
{
    // The three backgrounds fill the whole row.
    m_backgroundView->setGeometry(rect());
    m_selectedBackgroundView->setGeometry(rect());
    m_bgImageView->setGeometry(rect());

    // Medal; one digit; two digits; three digits.
    m_rankViews[0]->setGeometry(designRect(10, 20.5, 30, 30));
    // Index 1 is the centred one-digit view; indexes 2 and 3 are the tens and units of a two-digit
    // rank.
    m_rankViews[1]->setGeometry(designRect(18, 25.5, 14, 20));
    m_rankViews[2]->setGeometry(designRect(11, 25.5, 14, 20));
    m_rankViews[3]->setGeometry(designRect(25, 25.5, 14, 20));
    // The three-digit views sit at design x 4, 18 and 32.
    for (int digit = 0; digit < 3; ++digit)
        m_rankViews[4 + digit]->setGeometry(designRect(4 + 14 * digit, 25.5, 14, 20));

    const QRect head = designRect(50, 11.5, 48, 48);
    m_headPhotoImageview->setGeometry(head);
    // Clipped to its bounds with corners rounded by a fifth of its height.
    QBitmap mask(head.size());
    // color0 clears every pixel, so whatever lies outside the rounded rectangle painted with
    // color1 is cut away. A head 48 pixels high gets corners of radius 9.6.
    mask.fill(Qt::color0);
    QPainter painter(&mask);
    painter.setBrush(Qt::color1);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRect(QPoint(), head.size()), head.height() / 5.0, head.height() / 5.0);
    // Painting is ended before the bitmap is handed to setMask.
    painter.end();
    m_headPhotoImageview->setMask(mask);

    m_nameLabel->setGeometry(designRect(108, 10, 130, 26));
    m_meterLabel->setGeometry(designRect(108, 38, 130, 22));
    m_roleImageview->setGeometry(designRect(238, 5, 46, 61));
    m_lifeForceLabel->setGeometry(designRect(286, 0, 78, 71));
}
