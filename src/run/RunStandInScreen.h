#pragma once

#include "platform/ui/Screen.h"

#include <QJsonObject>

class QLabel;

namespace platform {
class ImageButton;
}

// Stands where the run screen will be: it receives the run data the set-up screens hand on, shows it, and
// goes back. It lets the whole way from the menu to the start of a run be walked until runs can be played.
class RunStandInScreen : public platform::Screen
{
    Q_OBJECT

public:
    explicit RunStandInScreen(const QJsonObject &gameData, QWidget *parent = nullptr);

    QJsonObject gameData() const { return m_gameData; }

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeViews();

    QJsonObject m_gameData;
    platform::ImageButton *m_backBtn = nullptr;
    QLabel *m_gameDataLabel = nullptr;
};
