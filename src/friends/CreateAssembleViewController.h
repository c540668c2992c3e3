#pragma once

#include "friends/CreateAssembleModel.h"
#include "platform/ui/Screen.h"
#include "util/CustomAlertView.h"
#include "util/CustomAlertViewDelegate.h"

#include <QList>
#include <QPointer>

class QLabel;

namespace platform {
class ImageButton;
class ImageView;
} // namespace platform

// The gathering-order form over its CreateAssembleModel: the back button, the title picture, four rows
// whose labels (`nameLabel`, `timeLabel`, `coordinateLabel`, `addressLabel`) show the order as the model
// holds it, and the create button. A row's button opens the input box the model asks for (kept as
// `customView`, this screen its delegate) or, for the coordinate (`getLatAndLngButton`), pushes the place
// picker. While the box's text field is edited the box moves up to (15, 100), clear of the keyboard; a touch
// on the background ends editing. Back pops.
class CreateAssembleViewController : public platform::Screen, public CustomAlertViewDelegate
{
    Q_OBJECT

public:
    using Field = CreateAssembleModel::Field;

    // Where the input box goes while its text is edited, and how long it takes.
    static constexpr QPoint editingBoxOrigin{15, 100};
    static constexpr int editingBoxMoveMs = 250;

    // Takes the model over as its child.
    explicit CreateAssembleViewController(CreateAssembleModel *model, QWidget *parent = nullptr);

    const CreateAssembleModel &model() const { return *m_model; }
    QLabel *label(Field field) const { return m_labels.at(int(field)); }
    // The input box last opened, while it is shown.
    CustomAlertView *customView() const { return m_customView; }

    void assembleCreateBtnClick(int senderTag);
    void createAssembleBtnClick();
    void backBtnClick();
    void doSomething(CustomAlertView *alertView, int clickedButtonAtIndex) override;

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectModel();
    void buildViews();
    void placeViews();
    void render();
    void showBox(const CreateAssembleModel::InputBox &box);
    void endEditing();

    CreateAssembleModel *m_model;
    platform::ImageButton *m_backBtn = nullptr;
    platform::ImageView *m_titleImageView = nullptr;
    // By field.
    QList<QLabel *> m_captions;
    QList<platform::ImageButton *> m_rowButtons;
    QList<QLabel *> m_labels;
    platform::ImageButton *m_createBtn = nullptr;
    QPointer<CustomAlertView> m_customView;
};
