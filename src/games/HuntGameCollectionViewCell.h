#pragma once

#include <QWidget>

namespace platform {
class RowList;
}

// A page of the games screen that lists games: the joined and the created games. Its list fills the page.
class HuntGameCollectionViewCell : public QWidget
{
    Q_OBJECT

public:
    explicit HuntGameCollectionViewCell(QWidget *parent = nullptr);

    platform::RowList *tableview() const { return m_tableview; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Where the list lies on the page.
    virtual QRect tableFrame() const { return rect(); }

private:
    platform::RowList *m_tableview;
};
