/*
 * Feeds the row list one GameInformationTableViewCell per summary row. setSummary stores the rows
 * and QR image and then either rebuilds the list or refills the cells in place; fillCell, which
 * the list calls for each row, copies the texts and, on the QR code's row, the image and its tap
 * signal.
 */
#include "games/GameSummaryView.h"

#include "games/GameInformationTableViewCell.h"

GameSummaryView::GameSummaryView(QWidget *parent) : platform::RowList(parent)
{
    setRowHeights([](int row) { return GameSummary::rowHeight(row); });
    setRows<GameInformationTableViewCell>(
        [this](GameInformationTableViewCell &cell, int row) { fillCell(cell, row); });
}

void GameSummaryView::setSummary(const QList<GameSummary::Row> &rows, const QImage &qrCode)
{
    // The count is compared before m_rows is replaced; an unchanged count keeps the existing cells
    // and only refills them.
    const bool sameCount = rows.size() == m_rows.size();
    m_rows = rows;
    m_qrCode = qrCode;
    if (!sameCount)
        return reload(int(m_rows.size()));
    for (int row = 0; row < count(); ++row)
        reloadRow(row);
}

QList<GameInformationTableViewCell *> GameSummaryView::cells() const
{
    return rows<GameInformationTableViewCell>();
}

void GameSummaryView::fillCell(GameInformationTableViewCell &cell, int row)
{
    cell.setObjectName(QStringLiteral("summaryRow%1").arg(row));
    cell.setTitle(m_rows.at(row).title);
    cell.setValue(m_rows.at(row).value);
    if (row == GameSummary::qrCodeRow) {
        cell.setQrCode(m_qrCode);
        // A kept cell is refilled on each setSummary, so UniqueConnection stops the tap from being
        // forwarded more than once.
        connect(&cell, &GameInformationTableViewCell::qrCodeTapped, this, &GameSummaryView::qrCodeTapped,
                Qt::UniqueConnection);
    }
}
