#pragma once

#include "games/GameSummary.h"
#include "platform/ui/RowList.h"

#include <QImage>
#include <QList>

class GameInformationTableViewCell;

// The summary table of a game: one GameInformationTableViewCell per row, each as high as GameSummary says,
// over a clear ground, scrolling when the screen is too short for all of them. A tap on the QR code is told
// only while there is a code to show.
class GameSummaryView : public platform::RowList
{
    Q_OBJECT

public:
    explicit GameSummaryView(QWidget *parent = nullptr);

    // Fills the rows (made afresh when their number changes), the QR code's row showing `qrCode`.
    void setSummary(const QList<GameSummary::Row> &rows, const QImage &qrCode);

    QList<GameInformationTableViewCell *> cells() const;

signals:
    void qrCodeTapped();

private:
    void fillCell(GameInformationTableViewCell &cell, int row);

    QList<GameSummary::Row> m_rows;
    QImage m_qrCode;
};
