/*
 * Lays rows out one under another in a content widget inside a scroll area, and turns presses on
 * them into taps. reload() makes and fills rows with the functions given to setRows(), and
 * layoutRows() sizes them from rowHeight(). The press and release handlers find rows with rowAt().
 * Once made, the RefreshList clears a press when a pull starts.
 */
#include "platform/ui/RowList.h"

#include "platform/ui/RefreshList.h"
#include "platform/ui/Scale.h"

#include <QMouseEvent>

namespace platform {

// m_content has no parent until setWidget() takes it.
RowList::RowList(QWidget *parent) : QScrollArea(parent), m_content(new QWidget)
{
    // A press on a row that none of its buttons takes passes up through the content to the viewport, and so
    // to mousePressEvent.
    m_content->setObjectName("rowListContent");
    setFrameShape(QFrame::NoFrame);
    // Scrolled like a phone's list, without a bar beside the rows.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list lies over the screen's own background.
    setStyleSheet(QStringLiteral("QScrollArea, #rowListContent { background: transparent; }"));
    setWidget(m_content);
    viewport()->setAutoFillBackground(false);
}

void RowList::setRows(std::function<ListRow *(int)> make, std::function<void(ListRow &, int)> fill)
{
    m_make = std::move(make);
    m_fill = std::move(fill);
}

void RowList::setRowHeight(double designPoints)
{
    m_designRowHeight = designPoints;
    // Drops any per-row heights, so the one height holds for all rows.
    m_designRowHeights = nullptr;
    layoutRows();
}

void RowList::setRowHeights(std::function<double(int index)> designPoints)
{
    m_designRowHeights = std::move(designPoints);
    layoutRows();
}

int RowList::rowHeight(int index) const
{
    // 44 design points on a 414-wide window is 48.576, rounded to 49 px.
    return qRound(Scale::pt(m_designRowHeights ? m_designRowHeights(index) : m_designRowHeight));
}

void RowList::reload(int count)
{
    qDeleteAll(m_rows);
    m_rows.clear();
    // Old indexes would name new rows, so the current and pressed rows are cleared. Without a make
    // function no rows are made.
    m_current = -1;
    m_pressed = -1;
    for (int index = 0; m_make && index < count; ++index) {
        ListRow *row = m_make(index);
        row->setParent(m_content);
        m_fill(*row, index);
        // A row given a parent that is already shown stays hidden unless shown itself.
        row->show();
        m_rows.append(row);
    }
    layoutRows();
}

void RowList::reloadRow(int index)
{
    // row() gives nullptr for an index out of range.
    if (ListRow *shown = row(index))
        m_fill(*shown, index);
}

void RowList::setCurrentRow(int index)
{
    m_current = index >= 0 && index < count() ? index : -1;
    for (int each = 0; each < count(); ++each)
        m_rows.at(each)->setCurrent(each == m_current);
}

RefreshList *RowList::refreshList()
{
    if (!m_refresh) {
        m_refresh = new RefreshList(this);
        // A drag that pulls the list is no tap; the pull takes the release.
        connect(m_refresh, &RefreshList::stateChanged, this, [this](RefreshList::State state) {
            // Any state but Idle means the drag is a pull, so its release must not become a tap.
            if (state != RefreshList::State::Idle)
                releasePress();
        });
    }
    return m_refresh;
}

void RowList::releasePress()
{
    if (ListRow *pressed = row(m_pressed))
        pressed->setPressed(false);
    m_pressed = -1;
}

void RowList::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    layoutRows();
}

void RowList::layoutRows()
{
    const int width = viewport()->width();
    int top = 0;
    for (int index = 0; index < count(); ++index) {
        const int height = rowHeight(index);
        m_rows.at(index)->setGeometry(0, top, width, height);
        top += height;
    }
    // The content is as tall as all rows together: heights 44, 60, 44 give tops 0, 44, 104 and a
    // content 148 high.
    m_content->resize(width, top);
}

int RowList::rowAt(const QPoint &viewportPoint) const
{
    // Mapping through the content takes the scroll offset into account.
    const QPoint point = m_content->mapFrom(viewport(), viewportPoint);
    if (!m_content->rect().contains(point))
        return -1;
    for (int index = 0; index < count(); ++index) {
        if (m_rows.at(index)->geometry().contains(point))
            return index;
    }
    return -1;
}

void RowList::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QScrollArea::mousePressEvent(event);
    // A press on no row leaves m_pressed at -1, and row(-1) is nullptr.
    m_pressed = rowAt(event->position().toPoint());
    if (ListRow *pressed = row(m_pressed))
        pressed->setPressed(true);
    event->accept();
}

void RowList::mouseReleaseEvent(QMouseEvent *event)
{
    // A release with no row pressed, such as one after a pull cleared it, goes to the scroll area.
    if (event->button() != Qt::LeftButton || m_pressed < 0)
        return QScrollArea::mouseReleaseEvent(event);
    const int pressed = m_pressed;
    releasePress();
    if (rowAt(event->position().toPoint()) == pressed)
        emit rowTapped(pressed);
    event->accept();
}

} // namespace platform
