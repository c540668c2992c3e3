#pragma once

#include "account/DownloadOfflineMapModel.h"
#include "platform/ui/Screen.h"

class QLineEdit;
class QPushButton;

namespace platform {
class RowList;
}

// The download list over its DownloadOfflineMapModel: a city name field with "添加", and the rows of
// simulated downloads, each started and paused by its ring button; back closes the list.
class DownloadOfflineMapViewController : public platform::Screen
{
    Q_OBJECT

public:
    // Takes the model over as its child.
    explicit DownloadOfflineMapViewController(DownloadOfflineMapModel *model, QWidget *parent = nullptr);

    DownloadOfflineMapModel &model() const { return *m_model; }
    platform::RowList *tableView() const { return m_tableView; }

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeViews();

    DownloadOfflineMapModel *m_model;
    QPushButton *m_backButton = nullptr;
    QLineEdit *m_textField = nullptr;
    QPushButton *m_addButton = nullptr;
    platform::RowList *m_tableView = nullptr;
};
