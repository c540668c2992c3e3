/*
 * Builds the login screen's widgets in code and ties them to LoginModel. viewDidLoad creates and
 * places the views, connects the model's signals, starts the model and only then subscribes it to
 * becameActive. render slides the WeChat button in the first time the model waits for WeChat.
 * showLoading toggles a shading layer with a turning ring. Geometry is recomputed from design
 * points through Scale whenever the size really changes.
 */
#include "session/LoginViewController.h"

#include "platform/app/Application.h"
#include "platform/ui/Animations.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Scale.h"
#include "platform/ui/Theme.h"
#include "session/LoginModel.h"

#include <QPushButton>
#include <QUrl>

using platform::Animations;
using platform::Scale;

namespace {

// WeChat's page in the App Store.

// Design sizes of the 375 × 667 layout.
constexpr double buttonWidth = 250;
constexpr double buttonHeight = 50;
constexpr double buttonBottomMargin = 84;
constexpr double ringSize = 64;
constexpr double slideDistance = 100;
// Milliseconds for the button's slide and for one full turn of the ring.
constexpr int slideMs = 1000;
constexpr int turnMs = 1000;

} // namespace

LoginViewController::LoginViewController(LoginModel *model, QWidget *parent)
    : platform::Screen(parent), m_model(model)
{
    bindModel(m_model);
}

void LoginViewController::viewDidLoad()
{
    buildViews();
    placeViews();

    // Connected before start, so a state that start sets straight away is already rendered.
    connect(m_model, &LoginModel::stateChanged, this, &LoginViewController::render);
    connect(m_model, &LoginModel::openExternalPage, this,
            [](const QUrl &url) { platform::Application::instance().openExternalUrl(url); });
    connect(m_model, &LoginModel::loggedIn, this, [this] { performSegue(loginSegue); });
    m_model->start();
    // The connection ends with the model, a child of the screen.
    connect(&platform::Application::instance(), &platform::Application::becameActive, m_model,
            &LoginModel::AppDidBecomeActive);
}

void LoginViewController::buildViews()
{
    m_background = new platform::ImageView(platform::ImageLibrary::named("login_bg.png"), this);
    m_background->setObjectName("backgroundImage");
    m_background->setContentMode(platform::ImageView::ContentMode::AspectFill);

    // Starts hidden because render slides the button in only while it is hidden; a visible button
    // would get no slide.
    m_loginButon = new QPushButton(this);
    m_loginButon->setObjectName("loginButon");
    m_loginButon->setAccessibleName(QStringLiteral("微信登录"));
    m_loginButon->setIcon(platform::ImageLibrary::icon("login_wechat.png"));
    m_loginButon->setFlat(true);
    m_loginButon->setCursor(Qt::PointingHandCursor);
    m_loginButon->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    m_loginButon->hide();
    connect(m_loginButon, &QPushButton::clicked, this, &LoginViewController::loginButonClicked);

    // A full-screen shade shown only while loading, with the ring as its child so that hiding the
    // shade hides the ring too.
    m_loadingLayout = new QWidget(this);
    m_loadingLayout->setObjectName("loadingLayout");
    m_loadingLayout->setAttribute(Qt::WA_StyledBackground);
    m_loadingLayout->setStyleSheet(QStringLiteral("#loadingLayout { background-color: %1; }")
                                       .arg(platform::Theme::css(platform::Theme::Colour::LoadingShade)));
    m_loadingLayout->hide();

    m_loadingImage =
        new platform::ImageView(platform::ImageLibrary::named("loading_ring.png"), m_loadingLayout);
    m_loadingImage->setObjectName("loadingImage");
    m_loadingImage->setContentMode(platform::ImageView::ContentMode::AspectFit);
}

void LoginViewController::placeViews()
{
    // The size the views were last placed for, which resizeEvent compares against.
    m_placedSize = size();
    m_background->setGeometry(rect());
    const QSize button(qRound(Scale::pt(buttonWidth)), qRound(Scale::pt(buttonHeight)));
    // Centred and lifted off the bottom: with Scale::pt at 1 on a 375×667 screen, the 250×50
    // button sits at x (375−250)/2 = 62 and y 667−84−50 = 533.
    m_loginButon->setGeometry((width() - button.width()) / 2,
                              height() - qRound(Scale::pt(buttonBottomMargin)) - button.height(),
                              button.width(), button.height());
    m_loginButon->setIconSize(button);
    m_loadingLayout->setGeometry(rect());
    const int ring = qRound(Scale::pt(ringSize));
    // The ring is centred on the screen, inside the shade that covers it.
    m_loadingImage->setGeometry((width() - ring) / 2, (height() - ring) / 2, ring, ring);
}

void LoginViewController::resizeEvent(QResizeEvent *event)
{
    platform::Screen::resizeEvent(event);
    // A hidden screen gets its resize event late, when it is first shown; placing the button again at the
    // same size would cut its slide short.
    if (m_background && size() != m_placedSize)
        placeViews();
}

void LoginViewController::showLoading(bool loading)
{
    // Does nothing until buildViews has created the shade.
    if (!m_loadingLayout)
        return;
    m_loadingLayout->setVisible(loading);
    // A running rotation is always removed first, so switching loading on twice cannot stack two
    // rotations, and switching it off stops the ring.
    Animations::removeAll(m_loadingImage);
    if (loading) {
        // Raised so the shade and ring sit above the button and background.
        m_loadingLayout->raise();
        Animations::rotateForever(m_loadingImage, turnMs);
    }
}

void LoginViewController::render()
{
    // The button slides in when the model starts waiting for WeChat, and stays through the WeChat logins.
    if (m_model->needLoginWX() && m_loginButon->isHidden()) {
        m_loginButon->show();
        // Moves from slideDistance points below its place up to its place over slideMs.
        Animations::translate(m_loginButon, {0, Scale::pt(slideDistance)}, {0, 0}, slideMs, true);
    }
}

void LoginViewController::loginButonClicked()
{
    // The model decides between asking WeChat and offering its download.
    m_model->requestWeChatLogin();
}
