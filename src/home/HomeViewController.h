#pragma once

#include "platform/ui/Screen.h"

// The main menu, where a signed-in player starts runs and reaches every other screen.
class HomeViewController : public platform::Screen
{
    Q_OBJECT

public:
    explicit HomeViewController(QWidget *parent = nullptr);
};
