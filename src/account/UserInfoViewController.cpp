/*
 * Shows the profile screen over its UserInfoModel. viewDidLoad builds and places the widgets, and
 * viewDidAppear asks the model to reload. Model signals drive the screen: row changes refill the
 * table and avatar, saving changes enable the buttons, and editor signals push screens or show the
 * birthday box. The box's answer goes back through doSomething. Taps on rows, save, settings and
 * the QR button go to the model or to overlays built from its data.
 */
#include "account/UserInfoViewController.h"

#include "account/UserInfoTableViewCell.h"
#include "platform/http/ImageLoader.h"
#include "platform/ui/Animations.h"
#include "platform/ui/ImageButton.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/RowList.h"
#include "platform/ui/Scale.h"
#include "platform/ui/ScreenChrome.h"
#include "platform/ui/ViewTag.h"
#include "util/CustomAlertView.h"

#include <QDateEdit>
#include <QToolButton>
#include <QTransform>

using platform::ImageLibrary;
using platform::Scale;

namespace {

// The length of the save button's press animation, in milliseconds.
constexpr int saveAnimationMs = 400;

// The save button at rest: its right edge 15 points from the screen's.
QRect saveButtonRect()
{
    // 375 − 15 − 141 = 219 puts the button's left edge at 219 and its right edge at 360.
    return Scale::rect(375 - 15 - 141, 560, 141, 44);
}

} // namespace

UserInfoViewController::UserInfoViewController(UserInfoModel *model, QWidget *parent)
    : platform::Screen(parent), m_model(model)
{
    setObjectName("UserInfoViewController");
    bindModel(m_model);
    connect(m_model, &UserInfoModel::rowsChanged, this, &UserInfoViewController::showUser);
    connect(m_model, &UserInfoModel::savingChanged, this, &UserInfoViewController::updateButtons);
    connect(m_model, &UserInfoModel::askBirthday, this, &UserInfoViewController::showBirthdayBox);
    // Each editor signal pushes the screen that its argument type describes.
    connect(m_model, &UserInfoModel::openNumberEditor, this,
            [this](const EditUserInfo &arguments) { pushScreen(arguments); });
    connect(m_model, &UserInfoModel::openMobileCheck, this,
            [this](const MobileCheck &arguments) { pushScreen(arguments); });
    connect(m_model, &UserInfoModel::openSettingsMenu, this,
            [this](const SettingsMenu &arguments) { pushScreen(arguments); });
}

void UserInfoViewController::viewDidLoad()
{
    platform::ScreenChrome::paintGround(this, objectName(), platform::ScreenChrome::Ground::Sky);
    buildViews();
    placeViews();
    // The first fill happens after the widgets exist, since showUser does nothing before the view
    // is loaded.
    showUser();
}

void UserInfoViewController::viewDidAppear(bool)
{
    // Each return to the screen takes the player's user again, so edits made on other screens
    // show.
    m_model->reload();
}

void UserInfoViewController::buildViews()
{
    m_headImageView = new platform::ImageView(this);
    m_headImageView->setObjectName("headImageView");

    // Kept as a QToolButton because showUser and placeViews cast m_qrImageButton back to set its
    // icon.
    auto *qrButton = new QToolButton(this);
    qrButton->setObjectName("qrImageButton");
    qrButton->setStyleSheet(QStringLiteral("QToolButton { background: white; border: none; }"));
    connect(qrButton, &QToolButton::clicked, this, &UserInfoViewController::qrImageButtonClick);
    m_qrImageButton = qrButton;

    m_tableView = new platform::RowList(this);
    m_tableView->setObjectName("tableView");
    m_tableView->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    m_tableView->setRowHeight(UserInfoTableViewCell::rowHeight);
    m_tableView->setRows<UserInfoTableViewCell>([this](UserInfoTableViewCell &cell, int row) {
        cell.fill(UserInfoModel::itemNames().value(row), m_model->valueAt(row),
                  row >= UserInfoModel::Birthday);
    });
    // Taps go straight to the model, which decides which editor, if any, opens.
    connect(m_tableView, &platform::RowList::rowTapped, m_model, &UserInfoModel::selectRow);

    m_saveButton = platform::ImageButton::create(this, "saveButton", QStringLiteral("用户信息.html_03.png"));
    m_saveButton->setText(QStringLiteral("保存"));
    connect(m_saveButton, &platform::ImageButton::clicked, this, &UserInfoViewController::saveButtonClick);

    m_backButton = platform::ImageButton::create(this, "backButton", QStringLiteral("back_btn.png"),
                                                 QStringLiteral("返回"));
    connect(m_backButton, &platform::ImageButton::clicked, this, &UserInfoViewController::popScreen);
    m_configButton = platform::ImageButton::create(this, "configButton", QStringLiteral("config_btn.png"),
                                                   QStringLiteral("设置"));
    connect(m_configButton, &platform::ImageButton::clicked, m_model, &UserInfoModel::openSettings);
}

void UserInfoViewController::placeViews()
{
    m_backButton->setGeometry(Scale::rect(12, 24, 44, 44));
    m_configButton->setGeometry(Scale::rect(319, 24, 44, 44));
    m_headImageView->setGeometry(Scale::rect(147, 56, 80, 80));
    m_qrImageButton->setGeometry(Scale::rect(283, 84, 52, 52));
    // A 48-point icon inside a 52-point button leaves a 2-point white margin around it.
    static_cast<QToolButton *>(m_qrImageButton)->setIconSize(Scale::rect(0, 0, 48, 48).size());
    // Seven 48-point rows make 336 points, ending at y 496, above the save button at 560.
    m_tableView->setGeometry(Scale::rect(0, 160, 375, 7 * UserInfoTableViewCell::rowHeight));
    m_saveButton->setGeometry(saveButtonRect());
    m_saveButton->setFont(Scale::font(18, true));
}

void UserInfoViewController::resizeEvent(QResizeEvent *)
{
    // Before viewDidLoad the widgets do not exist.
    if (isViewLoaded())
        placeViews();
    // An open overlay keeps covering the whole screen.
    if (m_qrCodeOverlay)
        m_qrCodeOverlay->setGeometry(rect());
}

void UserInfoViewController::showUser()
{
    // Model signals can arrive before the view is built.
    if (!isViewLoaded())
        return;
    const UserRef user = m_model->user();
    // With no user an empty URL is passed, and the default head image is supplied as the fallback.
    platform::ImageLoader::setImage(m_headImageView, user ? user->HeadImgUrl() : QString(),
                                    ImageLibrary::named(QStringLiteral("defailHead.png")));
    const QImage qr = m_model->qrImage();
    // The icon is turned a quarter turn, like the full-screen overlay. With no user the image is
    // null.
    static_cast<QToolButton *>(m_qrImageButton)
        ->setIcon(QPixmap::fromImage(qr.transformed(QTransform().rotate(90))));
    m_tableView->reload(UserInfoModel::RowCount);
    updateButtons();
}

void UserInfoViewController::updateButtons()
{
    if (!isViewLoaded())
        return;
    m_saveButton->setEnabled(m_model->canSave());
    // The QR button works only while there is a user, the same condition under which qrImage()
    // returns an image.
    m_qrImageButton->setEnabled(m_model->user() != nullptr);
}

void UserInfoViewController::saveButtonClick()
{
    // This check stops the press animation from playing for a save the model would refuse.
    if (!m_model->canSave())
        return;
    animateSaveButton();
    m_model->save();
}

void UserInfoViewController::animateSaveButton()
{
    // The button shrinks from its rest rectangle towards 130 by 40 points.
    platform::Animations::press(m_saveButton, saveButtonRect(), Scale::rect(0, 0, 130, 40).size(),
                                saveAnimationMs);
}

void UserInfoViewController::qrImageButtonClick()
{
    const QImage qr = m_model->qrImage();
    // A null image, meaning no user, opens no overlay.
    if (!qr.isNull())
        m_qrCodeOverlay =
            platform::QrCodeOverlay::show(this, m_model, qr, QStringLiteral("扫一扫，加为好友"));
}

void UserInfoViewController::showBirthdayBox(const QDate &current)
{
    auto *box = new CustomAlertView(UserInfoModel::itemNames().at(UserInfoModel::Birthday), false);
    platform::setTag(box, birthdayBoxTag);
    // The picker opens on the model's birthday, or on today.
    box->datePicker()->setDate(current);
    box->setDelegate(this, this);
    box->show();
}

// The alert box's callback. The model keeps only button 1, so closing the box with any other
// button changes nothing.
void UserInfoViewController::doSomething(CustomAlertView *alertView, int clickedButtonAtIndex)
{
    m_model->answerBirthday(clickedButtonAtIndex, alertView->datePicker()->date());
}
