#pragma once

#include "account/OfflineMapModel.h"
#include "platform/ui/ListRow.h"

class QLabel;
class QPushButton;

// One city of the offline maps: its name, its progress ("45%"), "更新" when a newer version exists, and
// "删除" (a desktop has no swipe to reveal it).
class MapCell : public platform::ListRow
{
    Q_OBJECT

public:
    static constexpr double rowHeight = 56;

    explicit MapCell(QWidget *parent = nullptr);

    void fill(const OfflineMapModel::Row &row);

    QLabel *cityNameLabel() const { return m_cityNameLabel; }
    QLabel *cityProgress() const { return m_cityProgress; }
    QPushButton *cityUpdate() const { return m_cityUpdate; }
    QPushButton *deleteButton() const { return m_deleteButton; }

signals:
    void updateClicked();
    void deleteClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_cityNameLabel;
    QLabel *m_cityProgress;
    QPushButton *m_cityUpdate;
    QPushButton *m_deleteButton;
};
