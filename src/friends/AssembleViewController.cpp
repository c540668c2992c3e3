/*
 * Builds the hub's widgets, lays them out and leaves every choice to the model. A button's tap
 * goes to the model by its tag, and the model's signal comes back here to push the form, map or
 * list screen, or to pop this one. The widgets are built and placed once in viewDidLoad and placed
 * again on each later resize. The ring's endless turn starts afresh as the hub appears and is
 * removed once it has disappeared.
 */
#include "friends/AssembleViewController.h"

#include "model/GatheringOrderForm.h"
#include "model/GatheringOrderList.h"
#include "model/GatheringOrderMap.h"
#include "platform/ui/Animations.h"
#include "platform/ui/ImageButton.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Scale.h"
#include "platform/ui/ScreenChrome.h"
#include "platform/ui/Theme.h"
#include "platform/ui/ViewTag.h"

#include <QLabel>

using platform::Animations;
using platform::ImageLibrary;
using platform::ImageView;
using platform::Scale;

namespace {

// Design sizes: ringSize, wingWidth and wingHeight go through Scale::pt below, while wingTop,
// dotSize and buttonGap are used as they stand.
constexpr double ringSize = 250;
constexpr double wingWidth = 105;
constexpr double wingHeight = 75;
constexpr double wingTop = 105;
constexpr double dotSize = 10;
constexpr double buttonGap = 15;

// Pictures keep their aspect and let mouse events pass to whatever lies beneath, so they never
// take a tap.
ImageView *makePicture(QWidget *parent, const char *name, const QString &image)
{
    auto *view = new ImageView(ImageLibrary::named(image), parent);
    view->setObjectName(QLatin1String(name));
    view->setContentMode(ImageView::ContentMode::AspectFit);
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    return view;
}

} // namespace

AssembleViewController::AssembleViewController(AssembleModel *model, QWidget *parent)
    : platform::Screen(parent), m_model(model)
{
    bindModel(m_model);
    connectModel();
}

void AssembleViewController::connectModel()
{
    // Each signal pushes a new descriptor for its screen; goBack pops this hub.
    connect(m_model, &AssembleModel::openForm, this, [this] { pushScreen(GatheringOrderForm{}); });
    connect(m_model, &AssembleModel::openMap, this, [this] { pushScreen(GatheringOrderMap{}); });
    connect(m_model, &AssembleModel::openList, this, [this] { pushScreen(GatheringOrderList{}); });
    connect(m_model, &AssembleModel::goBack, this, &AssembleViewController::popScreen);
}

void AssembleViewController::viewDidLoad()
{
    buildViews();
    placeViews();
}

void AssembleViewController::buildViews()
{
    platform::ScreenChrome::paintGround(this, "assembleView", platform::ScreenChrome::Ground::Sky);

    // Siblings stack in creation order, so the title is drawn over the ring, and the buttons and
    // the back button over all the pictures.
    m_runImageView = makePicture(this, "runImageView", "jijie_ring.png");
    m_leftWing = makePicture(this, "leftWing", "jijie_21.png");
    m_rightWing = makePicture(this, "rightWing", "jijie_23.png");
    m_dot = new QLabel(this);
    m_dot->setObjectName("dotLabel");
    m_dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 3px;")
                             .arg(platform::Theme::css(platform::Theme::Colour::OrangeButton)));
    m_titleImageView = makePicture(this, "titleImageView", "jijie_06.png");

    for (const AssembleModel::Button &look : AssembleModel::buttons()) {
        auto *button = new platform::ImageButton(this);
        button->setObjectName(QStringLiteral("jiJieBtn%1").arg(look.tag));
        button->setBackgroundImage(look.image);
        button->setAccessibleName(look.accessibleName);
        platform::setTag(button, look.tag);
        // The tag is captured by value, so each button reports its own.
        connect(button, &platform::ImageButton::clicked, this,
                [this, tag = look.tag] { jiJieBtnClick(tag); });
        m_buttons.append(button);
    }

    m_backBtn = platform::ScreenChrome::addBackButton(this);
    connect(m_backBtn, &platform::ImageButton::clicked, this, &AssembleViewController::backBtnClick);
}

void AssembleViewController::placeViews()
{
    const double W = width();
    m_backBtn->setGeometry(Scale::rect(10, 20, 84, 40));

    const int ring = qRound(Scale::pt(ringSize));
    const QPointF titleCentre(W / 2, 125 + Scale::pt(16));
    // The ring is centred on the title's centre, and halving with 2.0 keeps the half until
    // rounding: if the ring comes to 250 on a 375 width, x = 187.5 - 125 = 62.5, rounded to 63.
    m_runImageView->setGeometry(qRound(titleCentre.x() - ring / 2.0), qRound(titleCentre.y() - ring / 2.0),
                                ring, ring);

    const QRectF leftWing(Scale::pt(50), wingTop, Scale::pt(wingWidth), Scale::pt(wingHeight));
    m_leftWing->setGeometry(leftWing.toRect());
    // The dot sits 40 points right of and 5 above the left wing's centre, at a fixed 10 by 10.
    const QPointF dotCentre = leftWing.center() + QPointF(Scale::pt(40), -Scale::pt(5));
    m_dot->setGeometry(
        QRectF(dotCentre - QPointF(dotSize / 2, dotSize / 2), QSizeF(dotSize, dotSize)).toRect());
    m_rightWing->setGeometry(
        QRectF(Scale::pt(160) + 60, wingTop, Scale::pt(wingWidth), Scale::pt(wingHeight)).toRect());

    const QSizeF title(Scale::pt(94), Scale::pt(32));
    m_titleImageView->setGeometry(
        QRectF(titleCentre - QPointF(title.width() / 2, title.height() / 2), title).toRect());

    // The buttons stack downwards; at a scale of one their tops are 196, 280 and 364, each 69 high
    // with a 15 gap.
    double top = Scale::pt(196);
    for (platform::ImageButton *button : std::as_const(m_buttons)) {
        button->setGeometry(QRectF(Scale::pt(30), top, Scale::pt(320), Scale::pt(69)).toRect());
        top += Scale::pt(69) + buttonGap;
    }
}

void AssembleViewController::resizeEvent(QResizeEvent *event)
{
    platform::Screen::resizeEvent(event);
    // Resizes can come before viewDidLoad; until buildViews has run there is nothing to place.
    if (m_runImageView)
        placeViews();
}

void AssembleViewController::viewWillAppear(bool animated)
{
    platform::Screen::viewWillAppear(animated);
    // A new turn replaces the one before, from the start.
    Animations::removeAll(m_runImageView);
    // One full turn every turnMs, 2000 ms.
    Animations::rotateForever(m_runImageView, AssembleModel::turnMs);
}

void AssembleViewController::viewDidDisappear(bool animated)
{
    platform::Screen::viewDidDisappear(animated);
    // Nothing turns for a hub out of sight.
    Animations::removeAll(m_runImageView);
}

// Actions

void AssembleViewController::jiJieBtnClick(int tag)
{
    // The model chooses the signal from the tag.
    m_model->jiJieBtnClick(tag);
}

void AssembleViewController::backBtnClick()
{
    m_model->back();
}
