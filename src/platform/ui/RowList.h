#pragma once

#include "platform/ui/ListRow.h"

#include <QList>
#include <QScrollArea>
#include <functional>

namespace platform {

class RefreshList;

// A scrolling list of typed rows, as a screen shows its model's list: the screen says how a row is made and
// filled, then reloads the whole list or one row as its model reports them. Rows are as wide as the list and
// one row height high (or each its own height), one under the other. A press and release on the same row is a
// tap, told by its index; the current row, once set, keeps its look. Pull-to-refresh and paging join through
// refreshList(), made on first use; a list that never asks for it has none.
class RowList : public QScrollArea
{
    Q_OBJECT

public:
    explicit RowList(QWidget *parent = nullptr);

    // Rows of type Row, each made empty and filled by `fill` with the index it shows; nothing is made until
    // the next reload.
    template <typename Row> void setRows(std::function<void(Row &row, int index)> fill)
    {
        setRows([](int) -> ListRow * { return new Row; },
                [fill](ListRow &row, int index) { fill(static_cast<Row &>(row), index); });
    }
    // Rows of more than one type: `make` gives the empty row that shows an index, `fill` fills it.
    void setRows(std::function<ListRow *(int index)> make, std::function<void(ListRow &row, int index)> fill);
    // The height of every row in design points (Scale).
    void setRowHeight(double designPoints);
    // Rows of their own heights: `designPoints` gives the height of the row at an index, asked again at each
    // layout. setRowHeight goes back to one height for all.
    void setRowHeights(std::function<double(int index)> designPoints);

    // Makes `count` rows afresh, filled in order; the current row is none again.
    void reload(int count);
    // Fills row `index` again; an index that is not there is ignored.
    void reloadRow(int index);

    int count() const { return int(m_rows.size()); }
    ListRow *row(int index) const { return m_rows.value(index); }
    template <typename Row> QList<Row *> rows() const
    {
        QList<Row *> typed;
        for (ListRow *each : m_rows)
            typed.append(static_cast<Row *>(each));
        return typed;
    }

    // The current row, or -1 for none; a row that is not there makes none current.
    int currentRow() const { return m_current; }
    void setCurrentRow(int index);

    RefreshList *refreshList();

signals:
    void rowTapped(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void layoutRows();
    // The pressed row, if any, is pressed no longer.
    void releasePress();
    int rowHeight(int index) const;
    // The row under a point of the viewport, or -1.
    int rowAt(const QPoint &viewportPoint) const;

    QWidget *m_content;
    std::function<ListRow *(int)> m_make;
    std::function<void(ListRow &, int)> m_fill;
    double m_designRowHeight = 44;
    std::function<double(int)> m_designRowHeights;
    QList<ListRow *> m_rows;
    int m_current = -1;
    int m_pressed = -1;
    RefreshList *m_refresh = nullptr;
};

} // namespace platform
