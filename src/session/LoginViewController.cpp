#include "session/LoginViewController.h"

#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"

#include <QVBoxLayout>

LoginViewController::LoginViewController(QWidget *parent) : platform::Screen(parent) {}

void LoginViewController::viewDidLoad()
{
    auto *background = new platform::ImageView(platform::ImageLibrary::named("login_bg.png"), this);
    background->setObjectName("backgroundImage");
    background->setContentMode(platform::ImageView::ContentMode::AspectFill);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(background);
}
