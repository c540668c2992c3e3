#pragma once

#include "account/OfflineMapModel.h"
#include "platform/ui/Screen.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class RowList;
}

// The offline city maps over their OfflineMapModel: a city name field with "搜索下载" and "定位下载", the
// header "已下载的离线地图(n)" over the cities' rows (progress, "更新", "删除"), "下载列表" to the simulated
// download list, and back. A tap on an installed city opens it on its map. The screen hears the service's
// reports only while it is shown.
class OfflineMapViewController : public platform::Screen
{
    Q_OBJECT

public:
    // Takes the model over as its child.
    explicit OfflineMapViewController(OfflineMapModel *model, QWidget *parent = nullptr);

    OfflineMapModel &model() const { return *m_model; }
    platform::RowList *offlineMapTableView() const { return m_offlineMapTableView; }

    void searchDownload();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildViews();
    void placeViews();
    void reloadTable();
    QPushButton *addButton(const char *objectName, const QString &title);

    OfflineMapModel *m_model;
    QPushButton *m_backButton = nullptr;
    QLineEdit *m_cityTextView = nullptr;
    QPushButton *m_searchButton = nullptr;
    QPushButton *m_locateButton = nullptr;
    QPushButton *m_downloadListButton = nullptr;
    QLabel *m_sectionLabel = nullptr;
    platform::RowList *m_offlineMapTableView = nullptr;
};
