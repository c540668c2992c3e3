#pragma once

#include "platform/ui/Screen.h"

class QPushButton;

// An empty screen whose only control, its back button, returns to the screen below.
class PlayViewController : public platform::Screen
{
    Q_OBJECT

public:
    explicit PlayViewController(QWidget *parent = nullptr);

    // Pops this screen off its navigation stack, animated.
    void back(QObject *sender);

private:
    QPushButton *m_backButton;
};
