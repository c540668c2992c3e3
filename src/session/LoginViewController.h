#pragma once

#include "platform/ui/Screen.h"

class LoginModel;
class QPushButton;

namespace platform {
class ImageView;
}

// The first screen of the app, where the player signs in; the rules are LoginModel's. The screen shows the
// WeChat button sliding in while the model waits for WeChat and a turning spinner while a login is under way,
// offers the App Store when WeChat is missing, and hands over to the main menu through the segue loginSegue.
class LoginViewController : public platform::Screen
{
    Q_OBJECT

public:
    // The storyboard's segue that hands the window to the main menu.
    static inline const QString loginSegue = QStringLiteral("login");

    // Takes the model over as its child.
    explicit LoginViewController(LoginModel *model, QWidget *parent = nullptr);

    // The login button's action.
    void loginButonClicked();

protected:
    // The turning spinner.
    void showLoading(bool loading) override;
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildViews();
    void placeViews();
    void render();

    LoginModel *m_model = nullptr;
    QPushButton *m_loginButon = nullptr;
    QWidget *m_loadingLayout = nullptr;
    platform::ImageView *m_loadingImage = nullptr;
    platform::ImageView *m_background = nullptr;
    QSize m_placedSize;
};
