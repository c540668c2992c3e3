#include "games/GameSummaryView.h"

#include "games/GameInformationTableViewCell.h"
#include "platform/ui/Scale.h"

GameSummaryView::GameSummaryView(QWidget *parent) : QScrollArea(parent), m_content(new QWidget)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    m_content->setObjectName("summaryContent");
    setWidget(m_content);
}

void GameSummaryView::setSummary(const QList<GameSummary::Row> &rows, const QImage &qrCode)
{
    while (m_cells.size() < rows.size()) {
        auto *cell = new GameInformationTableViewCell(m_content);
        cell->setObjectName(QStringLiteral("summaryRow%1").arg(m_cells.size()));
        if (m_cells.size() == GameSummary::qrCodeRow)
            connect(cell, &GameInformationTableViewCell::qrCodeTapped, this, &GameSummaryView::qrCodeTapped);
        cell->show();
        m_cells.append(cell);
    }
    for (int row = 0; row < rows.size(); ++row) {
        m_cells[row]->setTitle(rows[row].title);
        m_cells[row]->setValue(rows[row].value);
    }
    if (GameSummary::qrCodeRow < m_cells.size())
        m_cells[GameSummary::qrCodeRow]->setQrCode(qrCode);
    placeCells();
}

void GameSummaryView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    placeCells();
}

void GameSummaryView::placeCells()
{
    const int width = viewport()->width();
    int top = 0;
    for (int row = 0; row < m_cells.size(); ++row) {
        const int height = qRound(platform::Scale::pt(GameSummary::rowHeight(row)));
        m_cells[row]->setGeometry(0, top, width, height);
        top += height;
    }
    m_content->resize(width, top);
}
