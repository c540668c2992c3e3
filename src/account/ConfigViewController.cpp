/*
 * Builds the settings screen over ConfigModel: rows filled from the model's titles and values, a
 * log-out button that only asks the model to prompt, and a feedback button whose tap only
 * animates. The constructor ties three model signals to the screen: a changed row is redrawn, the
 * offline maps open as a pushed screen, and a log-out performs logoutSegue. viewDidLoad builds and
 * places the widgets, then fills the list with one row per model title. Positions are design
 * points turned into pixels by Scale.
 */
#include "account/ConfigViewController.h"

#include "model/OfflineCityMaps.h"
#include "platform/ui/Animations.h"
#include "platform/ui/ButtonStyle.h"
#include "platform/ui/ImageButton.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/RowList.h"
#include "platform/ui/Scale.h"
#include "platform/ui/ScreenChrome.h"
#include "platform/ui/Theme.h"
#include "util/ConfigTableViewCell.h"

#include <QLabel>
#include <QPushButton>

using platform::ButtonStyle;
using platform::Scale;
using platform::Theme;

namespace {

// Each half of the feedback button's press: shrinking, then growing back.
constexpr int feedbackHalfMs = 400;
// The feedback button's centre, in design points.
constexpr QPointF feedbackCentre{187.5, 430};

} // namespace

ConfigViewController::ConfigViewController(ConfigModel *model, QWidget *parent)
    : platform::Screen(parent), m_model(model)
{
    bindModel(m_model);
    // Only the changed row is refilled, e.g. after the music prompt, so its right-hand value reads
    // the new 开 or 关.
    connect(m_model, &ConfigModel::rowChanged, this, [this](int row) { m_tableView->reloadRow(row); });
    connect(m_model, &ConfigModel::openOfflineMaps, this, [this] { pushScreen(OfflineCityMaps()); });
    connect(m_model, &ConfigModel::loggedOut, this, [this] { performSegue(logoutSegue); });
}

void ConfigViewController::viewDidLoad()
{
    buildViews();
    placeViews();
    // The list is given only a count, four here; what each row shows comes from the filler set in
    // buildViews.
    m_tableView->reload(int(m_model->rowTitles().size()));
}

void ConfigViewController::buildViews()
{
    // Gives the screen its night ground before any child is added.
    platform::ScreenChrome::paintGround(this, "configView", platform::ScreenChrome::Ground::Night);

    m_backBtn = new platform::ImageButton(this);
    m_backBtn->setObjectName("backBtn");
    m_backBtn->setAccessibleName(QStringLiteral("返回"));
    m_backBtn->setBackgroundImage("back_btn.png");
    connect(m_backBtn, &platform::ImageButton::clicked, this, &ConfigViewController::backBtnClick);

    m_titleLabel = new QLabel(QStringLiteral("设置"), this);
    m_titleLabel->setObjectName("titleLabel");
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::css(Theme::Colour::LightText)));

    m_tableView = new platform::RowList(this);
    m_tableView->setObjectName("tableView");
    m_tableView->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    m_tableView->setRowHeight(ConfigTableViewCell::designHeight);
    // The filler gets a cell and its index and reads that row's title and value from the model
    // when it runs.
    m_tableView->setRows<ConfigTableViewCell>([this](ConfigTableViewCell &cell, int row) {
        cell.setObjectName(QStringLiteral("configViewCell%1").arg(row));
        cell.label()->setFont(Scale::font(17));
        cell.label()->setText(m_model->rowTitles().at(row));
        // The about row's right-hand label uses the smaller 14-point font against 17 on the other
        // rows.
        cell.switchTitleLabel()->setFont(Scale::font(row == ConfigModel::AboutRow ? 14 : 17));
        cell.switchTitleLabel()->setText(m_model->rowValue(row));
        cell.sanjiaoImageView()->setPixmap(platform::ImageLibrary::named("设置界面_06.png"));
        cell.LineImageView()->setPixmap(platform::ImageLibrary::named("设置界面_11.png"));
        cell.setSelectedBackground(platform::ImageLibrary::named("设置界面_26.png"));
    });
    // Taps go straight to the model, which chooses by row index between the music prompt, the
    // message, the offline maps and doing nothing.
    connect(m_tableView, &platform::RowList::rowTapped, m_model, &ConfigModel::rowTapped);

    m_logOutButton = new QPushButton(QStringLiteral("注销登录"), this);
    m_logOutButton->setObjectName("logOutButton");
    m_logOutButton->setStyleSheet(ButtonStyle::flat(ButtonStyle::Flat::Orange));
    // This only leads to the model's confirmation prompt; the session ends only after its OK.
    connect(m_logOutButton, &QPushButton::clicked, this, &ConfigViewController::loginOut);

    m_feedbackButton = new QPushButton(QStringLiteral("意见反馈"), this);
    m_feedbackButton->setObjectName("feedbackButton");
    m_feedbackButton->setStyleSheet(ButtonStyle::flat(ButtonStyle::Flat::Blue));
    connect(m_feedbackButton, &QPushButton::clicked, this, &ConfigViewController::feedbackButtonClick);
}

void ConfigViewController::placeViews()
{
    m_backBtn->setGeometry(Scale::rect(8, 18, 44, 44));
    m_titleLabel->setGeometry(Scale::rect(60, 22, 255, 40));
    m_titleLabel->setFont(Scale::font(24, true));
    // The list is exactly four design rows tall, one per title the model gives.
    m_tableView->setGeometry(
        Scale::rect(20, 86, ConfigTableViewCell::designWidth, 4 * ConfigTableViewCell::designHeight));
    m_logOutButton->setGeometry(Scale::rect(62.5, 330, 250, 50));
    m_logOutButton->setFont(Scale::font(20, true));
    // Animations on the button are removed first so that the resting rect set next is not
    // overwritten by a press still under way.
    platform::Animations::removeAll(m_feedbackButton);
    m_feedbackButton->setGeometry(feedbackRect(feedbackSize));
    m_feedbackButton->setFont(Scale::font(17, true));
}

QRect ConfigViewController::feedbackRect(QSizeF designSize) const
{
    // The rect is centred on feedbackCentre: the resting 141×44 gives a design origin of (117,
    // 408), the pressed 130×40 gives (122.5, 410), so the press shrinks around the same centre.
    return Scale::rect(feedbackCentre.x() - designSize.width() / 2,
                       feedbackCentre.y() - designSize.height() / 2, designSize.width(), designSize.height());
}

void ConfigViewController::resizeEvent(QResizeEvent *event)
{
    platform::Screen::resizeEvent(event);
    if (m_tableView)
        placeViews();
}

void ConfigViewController::loginOut()
{
    m_model->logOutTapped();
}

void ConfigViewController::feedbackButtonClick()
{
    // The press goes from the resting rect to the pressed size and back, feedbackHalfMs each way,
    // 800 ms in all; the pressed size passes through feedbackRect so it is scaled like the rest.
    platform::Animations::press(m_feedbackButton, feedbackRect(feedbackSize),
                                feedbackRect(feedbackPressedSize).size(), feedbackHalfMs);
}

void ConfigViewController::backBtnClick()
{
    // Back simply pops this screen; nothing in the model needs telling.
    popScreen();
}
