#pragma once

#include "platform/ui/ListRow.h"

#include <QImage>

class QAbstractButton;
class QLabel;

namespace platform {
class ImageView;
}

// A row of a game's summary: its title, the game's value and a line under them. The row that offers the
// game's join QR code shows it, turned a quarter turn, on a button in place of the value; without a code the
// button shows nothing.
class GameInformationTableViewCell : public platform::ListRow
{
    Q_OBJECT

public:
    explicit GameInformationTableViewCell(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    void setValue(const QString &value);
    // Makes this the QR code's row, showing `code` (a null image shows none).
    void setQrCode(const QImage &code);

    QLabel *itemLabel() const { return m_itemLabel; }
    QLabel *valueLabel() const { return m_valueLabel; }
    platform::ImageView *lineImageView() const { return m_lineImageView; }
    // The QR code's button, or nullptr in a row without one.
    QAbstractButton *qrCodeButton() const { return m_qrCodeButton; }
    platform::ImageView *qrCodeImageView() const { return m_qrCodeImageView; }

signals:
    void qrCodeTapped();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeViews();

    QLabel *m_itemLabel;
    QLabel *m_valueLabel;
    platform::ImageView *m_lineImageView;
    QAbstractButton *m_qrCodeButton = nullptr;
    platform::ImageView *m_qrCodeImageView = nullptr;
};
