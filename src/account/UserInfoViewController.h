#pragma once

#include "account/UserInfoModel.h"
#include "platform/ui/QrCodeOverlay.h"
#include "platform/ui/Screen.h"
#include "util/CustomAlertViewDelegate.h"

#include <QPointer>

class QAbstractButton;

namespace platform {
class ImageButton;
class ImageView;
class RowList;
} // namespace platform

// The profile over its UserInfoModel: the player's head and QR code at the top, the seven items' rows, the
// save button under them, back on the left and settings on the right. Rows open their editors; the
// birthday's is the date box. The QR code opens its overlay; the save button shrinks and grows back as it is
// pressed. Coming back on top shows the player's user again.
class UserInfoViewController : public platform::Screen, private CustomAlertViewDelegate
{
    Q_OBJECT

public:
    static constexpr int birthdayBoxTag = 12;

    // Takes the model over as its child.
    explicit UserInfoViewController(UserInfoModel *model, QWidget *parent = nullptr);

    const UserInfoModel &model() const { return *m_model; }
    platform::RowList *tableView() const { return m_tableView; }
    platform::ImageButton *saveButton() const { return m_saveButton; }
    QAbstractButton *qrImageButton() const { return m_qrImageButton; }
    // The overlay while it is shown, else null.
    platform::QrCodeOverlay *qrCodeOverlay() const { return m_qrCodeOverlay; }

    void saveButtonClick();
    void qrImageButtonClick();

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildViews();
    void placeViews();
    void showUser();
    void updateButtons();
    void showBirthdayBox(const QDate &current);
    void doSomething(CustomAlertView *alertView, int clickedButtonAtIndex) override;
    // The save button shrinks to 130 x 40 around its centre and grows back to 141 x 44.
    void animateSaveButton();

    UserInfoModel *m_model;
    platform::ImageView *m_headImageView = nullptr;
    QAbstractButton *m_qrImageButton = nullptr;
    platform::RowList *m_tableView = nullptr;
    platform::ImageButton *m_saveButton = nullptr;
    platform::ImageButton *m_backButton = nullptr;
    platform::ImageButton *m_configButton = nullptr;
    QPointer<platform::QrCodeOverlay> m_qrCodeOverlay;
};
