#pragma once

#include "games/GameSummary.h"

#include <QImage>
#include <QList>
#include <QScrollArea>

class GameInformationTableViewCell;

// The summary table of a game: one GameInformationTableViewCell per row, each as high as GameSummary says,
// over a clear ground, scrolling when the screen is too short for all of them. A tap on the QR code is told
// only while there is a code to show.
class GameSummaryView : public QScrollArea
{
    Q_OBJECT

public:
    explicit GameSummaryView(QWidget *parent = nullptr);

    // Fills the rows (made on first use) and the QR code's row.
    void setSummary(const QList<GameSummary::Row> &rows, const QImage &qrCode);

    const QList<GameInformationTableViewCell *> &cells() const { return m_cells; }

signals:
    void qrCodeTapped();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeCells();

    QWidget *m_content;
    QList<GameInformationTableViewCell *> m_cells;
};
