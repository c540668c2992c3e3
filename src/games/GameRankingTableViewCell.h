#pragma once

#include "platform/ui/ListRow.h"

#include <QList>
#include <QString>

class QLabel;

namespace platform {
class ImageView;
}

// One row of a game's ranking: the place, the name, score, metres and seconds, and whether the player
// finished. The screen fills and sizes the labels; the row lays them out on its card and shows the pressed
// card while a finger is on it.
class GameRankingTableViewCell : public platform::ListRow
{
    Q_OBJECT

public:
    static constexpr double designWidth = 375;
    static constexpr double designHeight = 71;

    explicit GameRankingTableViewCell(QWidget *parent = nullptr);

    QLabel *Label1() const { return m_labels.at(0); }
    QLabel *Label2() const { return m_labels.at(1); }
    QLabel *Label3() const { return m_labels.at(2); }
    QLabel *Label4() const { return m_labels.at(3); }
    QLabel *Label5() const { return m_labels.at(4); }
    QLabel *Label6() const { return m_labels.at(5); }

protected:
    void stateChanged() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    platform::ImageView *m_backgroundView;
    platform::ImageView *m_selectedBackgroundView;
    // Label1 to Label6.
    QList<QLabel *> m_labels;
};
