#pragma once

#include "model/RunResult.h"
#include "platform/ui/Screen.h"

#include <QJsonObject>

class QLabel;

namespace platform {
class ImageButton;
}

// Stands where the result screen will be: it receives the result of a run that has ended, shows it key by
// key, and goes back to the main menu, the root of the stack. It lets a whole run be walked until results are
// reported to the server.
class RunResultStandInScreen : public platform::Screen
{
    Q_OBJECT

public:
    explicit RunResultStandInScreen(const RunResult &result, QWidget *parent = nullptr);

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
