#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QAbstractButton;
class QLabel;

namespace platform {

class ImageView;

// The bar of what the player holds (gold, diamonds, stamina): per entry an icon, the amount and a plus button
// that asks for more. Two looks: a dark strip across the screen with flat plus buttons, or a brown pill per
// entry with picture plus buttons, for a screen over a picture. The entries are laid out on the 375-point
// design (Scale), a strip entry 125 points wide, a pill 122. The bar's object name is "walletBar"; amounts
// and buttons carry the object names the screen gives them, the icons those of their amounts with "Icon".
class WalletBar : public QWidget
{
    Q_OBJECT

public:
    enum class Look
    {
        Strip,
        Pills,
    };

    struct Entry
    {
        QString icon;       // image name
        QString amountName; // object name of the amount label
        QString buttonName; // object name of the plus button
    };

    WalletBar(Look look, const QList<Entry> &entries, QWidget *parent = nullptr);

    qsizetype count() const { return m_parts.size(); }
    // The amount's text is the screen's; so is its font.
    void setAmount(int entry, const QString &text);
    QLabel *amountLabel(int entry) const { return m_parts.at(entry).amount; }
    QAbstractButton *addButton(int entry) const { return m_parts.at(entry).add; }

signals:
    // The plus button of that entry was tapped.
    void addTapped(int entry);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Part
    {
        QWidget *ground; // the pill, or the bar itself
        ImageView *icon;
        QLabel *amount;
        QAbstractButton *add;
    };
    Part makePart(const Entry &entry);
    QAbstractButton *makeAddButton(QWidget *parent, const QString &name);
    void placeParts();

    const Look m_look;
    QList<Part> m_parts;
};

} // namespace platform
