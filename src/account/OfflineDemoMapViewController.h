#pragma once

#include "account/OfflineDemoMapModel.h"
#include "platform/ui/Screen.h"

class QLabel;
class QPushButton;

namespace platform {
class MapView;
}

// One downloaded city on the map over its OfflineDemoMapModel: back and the city's name above, "更新" on
// the right, and the map centred on the city, drawing the installed packages.
class OfflineDemoMapViewController : public platform::Screen
{
    Q_OBJECT

public:
    // Takes the model over as its child.
    explicit OfflineDemoMapViewController(OfflineDemoMapModel *model, QWidget *parent = nullptr);

    OfflineDemoMapModel &model() const { return *m_model; }
    platform::MapView *mapView() const { return m_mapView; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeViews();

    OfflineDemoMapModel *m_model;
    QPushButton *m_backButton = nullptr;
    QLabel *m_titleLabel = nullptr;
    QPushButton *m_updateButton = nullptr;
    platform::MapView *m_mapView = nullptr;
};
