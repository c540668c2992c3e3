#pragma once

#include "platform/ui/ListRow.h"

#include <QPixmap>
#include <QString>

class QLabel;

// A row of a games list: the game's name, date, players allowed, players joined and address over the row's
// picture, the players joined in a badge. While pressed it shows its selected picture instead, which the page
// chooses. The screen fills the labels.
class GameTableViewCell : public platform::ListRow
{
    Q_OBJECT

public:
    static constexpr double designWidth = 345;
    static constexpr double designHeight = 88;

    explicit GameTableViewCell(QWidget *parent = nullptr);

    void setSelectedBackgroundImage(const QString &imageName);
    QString selectedBackgroundImage() const { return m_selectedBackgroundName; }

    QLabel *gameNameLabel() const { return m_gameNameLabel; }
    QLabel *gameDateLabel() const { return m_gameDateLabel; }
    QLabel *personsLabel() const { return m_personsLabel; }
    QLabel *didCountLabel() const { return m_didCountLabel; }
    QLabel *addressLabel() const { return m_addressLabel; }

protected:
    void stateChanged() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_gameNameLabel;
    QLabel *m_gameDateLabel;
    QLabel *m_personsLabel;
    QLabel *m_didCountLabel;
    QLabel *m_addressLabel;
    QPixmap m_background;
    QPixmap m_badge;
    QString m_selectedBackgroundName;
    QPixmap m_selectedBackground;
};
