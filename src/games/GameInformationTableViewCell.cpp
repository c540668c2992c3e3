/*
 * A list row that shows a title, a right-aligned word-wrapping value, and a one-pixel line along
 * its bottom. setQrCode adds, once, a flat button at the row's right end holding an image view
 * turned a quarter turn. placeViews lays out every child from the row's current size. It runs on
 * each resize and again when the button is first made.
 */
#include "games/GameInformationTableViewCell.h"

#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Scale.h"
#include "platform/ui/Theme.h"

#include <QLabel>
#include <QPushButton>
#include <numbers>

using platform::ImageView;
using platform::Scale;
using platform::Theme;

namespace {

// Each label uses a scaled 16-point font and a transparent ground, so the row's own background
// shows through.
QLabel *whiteLabel(QWidget *parent, const char *name, Qt::Alignment alignment)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(Scale::font(16));
    label->setAlignment(alignment);
    label->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(Theme::css(Theme::Colour::LightText)));
    return label;
}

} // namespace

GameInformationTableViewCell::GameInformationTableViewCell(QWidget *parent) : platform::ListRow(parent)
{
    m_itemLabel = whiteLabel(this, "itemLabel", Qt::AlignLeft | Qt::AlignVCenter);
    m_valueLabel = whiteLabel(this, "valueLabel", Qt::AlignRight | Qt::AlignVCenter);
    m_valueLabel->setWordWrap(true);
    m_lineImageView = new ImageView(platform::ImageLibrary::named("设置界面_11.png"), this);
    m_lineImageView->setObjectName("lineImageView");
}

void GameInformationTableViewCell::setTitle(const QString &title)
{
    m_itemLabel->setText(title);
}

void GameInformationTableViewCell::setValue(const QString &value)
{
    m_valueLabel->setText(value);
}

void GameInformationTableViewCell::setQrCode(const QImage &code)
{
    // The button and its image view are made only on the first call; later calls just swap the
    // pixmap.
    if (!m_qrCodeButton) {
        auto *button = new QPushButton(this);
        button->setObjectName("QRCodeImageView");
        button->setFlat(true);
        button->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
        button->setAccessibleName(QStringLiteral("二维码"));
        m_qrCodeButton = button;
        m_qrCodeImageView = new ImageView(m_qrCodeButton);
        m_qrCodeImageView->setContentMode(ImageView::ContentMode::AspectFit);
        // A rotation of π/2 turns the code by a quarter turn.
        m_qrCodeImageView->setRotation(std::numbers::pi / 2);
        // Clicks pass through the image to the button under it.
        m_qrCodeImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(m_qrCodeButton, &QAbstractButton::clicked, this, [this] {
            // A tap on a button holding a null image emits nothing.
            if (!m_qrCodeImageView->pixmap().isNull())
                emit qrCodeTapped();
        });
        m_qrCodeButton->show();
        // The new button is placed at once, since the row may not be resized again.
        placeViews();
    }
    m_qrCodeImageView->setPixmap(QPixmap::fromImage(code));
}

void GameInformationTableViewCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeViews();
}

void GameInformationTableViewCell::placeViews()
{
    const int margin = qRound(Scale::pt(30));
    const int titleWidth = qRound(Scale::pt(110));
    // Labels stop one pixel short of the bottom, leaving the last pixel row to the line.
    m_itemLabel->setGeometry(margin, 0, titleWidth, height() - 1);
    const int valueLeft = margin + titleWidth;
    m_valueLabel->setGeometry(valueLeft, 0, width() - margin - valueLeft, height() - 1);
    // The line is inset 25 points on each side.
    m_lineImageView->setGeometry(qRound(Scale::pt(25)), height() - 1, width() - 2 * qRound(Scale::pt(25)), 1);
    if (m_qrCodeButton) {
        // The button is a square centred vertically, with its right edge at the margin. For
        // example, a 44-pixel row at one pixel per point gives a side of 38 at y 3.
        const int side = height() - qRound(Scale::pt(6));
        m_qrCodeButton->setGeometry(width() - margin - side, (height() - side) / 2, side, side);
        m_qrCodeImageView->setGeometry(m_qrCodeButton->rect());
    }
}
