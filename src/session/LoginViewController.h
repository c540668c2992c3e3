#pragma once

#include "platform/ui/Screen.h"

// The first screen of the app, where the player signs in.
class LoginViewController : public platform::Screen
{
    Q_OBJECT

public:
    explicit LoginViewController(QWidget *parent = nullptr);

protected:
    void viewDidLoad() override;
};
