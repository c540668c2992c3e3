/*
 * Builds the join-run screen's widgets once in viewDidLoad and redraws them from JoinRunModel on
 * each runChanged. The redraw covers four text rows, a QR image made from the model's link, and a
 * start button dimmed while there is no run. Taps go to the model, and its openRun and goBack
 * signals become a push and a pop. The model loads after the first redraw and creates the run only
 * when the screen appears.
 */
#include "games/JoinRunViewController.h"

#include "platform/ui/ButtonStyle.h"
#include "platform/ui/ImageButton.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/RowList.h"
#include "platform/ui/Scale.h"
#include "platform/ui/ScreenChrome.h"
#include "platform/ui/Theme.h"
#include "platform/ui/ViewTag.h"
#include "util/ConfigTableViewCell.h"
#include "util/CreateQRCode.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPushButton>
#include <numbers>

using platform::ImageView;
using platform::Scale;
using platform::Theme;
using Colour = platform::Theme::Colour;

namespace {

// The start button's opacity while it is disabled; when enabled it is fully opaque.
constexpr double disabledOpacity = 0.45;

} // namespace

JoinRunViewController::JoinRunViewController(JoinRunModel *model, QWidget *parent)
    : platform::Screen(parent), m_model(model)
{
    bindModel(m_model);
    connect(m_model, &JoinRunModel::runChanged, this, &JoinRunViewController::showRun);
    // The RunStart from the model is pushed unchanged.
    connect(m_model, &JoinRunModel::openRun, this, [this](const RunStart &start) { pushScreen(start); });
    connect(m_model, &JoinRunModel::goBack, this, &JoinRunViewController::popScreen);
}

void JoinRunViewController::viewDidLoad()
{
    // Build, then place, then show: placeViews and showRun both use every widget.
    buildViews();
    placeViews();
    m_qrImageView->setRotation(std::numbers::pi / 2);
    showRun();
    // load comes after the first showRun, so the screen already shows empty rows, no code and a
    // dimmed button.
    m_model->load();
}

void JoinRunViewController::viewDidAppear(bool animated)
{
    platform::Screen::viewDidAppear(animated);
    // The base handler runs first; the model's first appearance then starts the creation.
    m_model->appeared();
}

void JoinRunViewController::buildViews()
{
    platform::ScreenChrome::paintGround(this, "joinRunView", platform::ScreenChrome::Ground::Night);

    m_backBtn = new platform::ImageButton(this);
    m_backBtn->setObjectName("backBtn");
    m_backBtn->setAccessibleName(QStringLiteral("返回"));
    m_backBtn->setBackgroundImage("back_btn.png");
    // btnClick reads this tag back, and the model compares it with backTag.
    platform::setTag(m_backBtn, JoinRunModel::backTag);
    connect(m_backBtn, &platform::ImageButton::clicked, this, [this] { btnClick(m_backBtn); });

    m_titleLabel = new QLabel(QStringLiteral("约跑"), this);
    m_titleLabel->setObjectName("titleLabel");
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::css(Colour::LightText)));

    m_tableView = new platform::RowList(this);
    m_tableView->setObjectName("tableView");
    m_tableView->setRowHeight(ConfigTableViewCell::designHeight);
    // Each fill reads rowTexts from the model again, so a reload after runChanged shows the
    // current run.
    m_tableView->setRows<ConfigTableViewCell>([this](ConfigTableViewCell &cell, int row) {
        cell.setObjectName(QStringLiteral("ConfigTableViewCell%1").arg(row + 1));
        cell.label()->setFont(Scale::font(17));
        cell.label()->setText(m_model->rowTexts().at(row));
    });

    m_qrImageView = new ImageView(this);
    m_qrImageView->setObjectName("qrImageView");
    m_qrImageView->setContentMode(ImageView::ContentMode::AspectFit);

    m_starteBtn = new QPushButton(QStringLiteral("开始跑步"), this);
    m_starteBtn->setObjectName("starteBtn");
    m_starteBtn->setCursor(Qt::PointingHandCursor);
    m_starteBtn->setStyleSheet(platform::ButtonStyle::flat(platform::ButtonStyle::Flat::Orange));
    // The button owns this effect; showRun casts graphicsEffect back to it to set the opacity.
    m_starteBtn->setGraphicsEffect(new QGraphicsOpacityEffect(m_starteBtn));
    connect(m_starteBtn, &QPushButton::clicked, this, &JoinRunViewController::starteBtnClick);
}

void JoinRunViewController::placeViews()
{
    // Design points through Scale; this runs again on every resize, so geometry and fonts follow
    // the window.
    m_backBtn->setGeometry(Scale::rect(8, 18, 44, 44));
    m_titleLabel->setGeometry(Scale::rect(60, 22, 255, 40));
    m_titleLabel->setFont(Scale::font(24, true));
    m_tableView->setGeometry(
        Scale::rect(20, 76, ConfigTableViewCell::designWidth, 4 * ConfigTableViewCell::designHeight));
    // Both are centred on a 375-point design width: 77.5 + 220 + 77.5 = 375, and 62.5 + 250 + 62.5
    // = 375.
    m_qrImageView->setGeometry(Scale::rect(77.5, 300, 220, 220));
    m_starteBtn->setGeometry(Scale::rect(62.5, 596, 250, 50));
    m_starteBtn->setFont(Scale::font(20, true));
}

void JoinRunViewController::resizeEvent(QResizeEvent *event)
{
    platform::Screen::resizeEvent(event);
    // A resize can arrive before viewDidLoad has built the widgets; a null m_tableView means there
    // is nothing to place yet.
    if (m_tableView)
        placeViews();
}

void JoinRunViewController::showRun()
{
    // Reloading with the row count refills every row from the current rowTexts.
    m_tableView->reload(int(m_model->rowTexts().size()));
    const QString link = m_model->qrLink();
    // An empty link clears the picture with a null pixmap.
    m_qrImageView->setPixmap(link.isEmpty() ? QPixmap()
                                            : QPixmap::fromImage(CreateQRCode().qrCodeImageWithString(link)));
    m_starteBtn->setEnabled(m_model->canStart());
    // Both the enabled state and the opacity follow canStart, so a button that cannot start also
    // looks dimmed.
    static_cast<QGraphicsOpacityEffect *>(m_starteBtn->graphicsEffect())
        ->setOpacity(m_model->canStart() ? 1 : disabledOpacity);
}

void JoinRunViewController::starteBtnClick()
{
    m_model->start();
}

void JoinRunViewController::btnClick(QWidget *sender)
{
    // The sender's tag decides the action in the model.
    m_model->buttonTapped(platform::tag(sender));
}
