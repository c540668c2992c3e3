#pragma once

#include "friends/AssembleModel.h"
#include "platform/ui/Screen.h"

#include <QList>

class QLabel;

namespace platform {
class ImageButton;
class ImageView;
} // namespace platform

// The gathering orders' hub over its AssembleModel: a turning ring (`runImageView`, a 250-point
// square behind the title) that starts its endless turn afresh each time the hub comes on screen, the two
// wings with the orange dot, the title picture, the three buttons (tags 1 to 3) that open the form, the map
// and the list of orders, and back. A screen that is not registered yet is logged and not opened.
class AssembleViewController : public platform::Screen
{
    Q_OBJECT

public:
    // Takes the model over as its child.
    explicit AssembleViewController(AssembleModel *model, QWidget *parent = nullptr);

    const AssembleModel &model() const { return *m_model; }
    platform::ImageView *runImageView() const { return m_runImageView; }

    void jiJieBtnClick(int tag);
    void backBtnClick();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void connectModel();
    void buildViews();
    void placeViews();

    AssembleModel *m_model;
    platform::ImageButton *m_backBtn = nullptr;
    platform::ImageView *m_runImageView = nullptr;
    platform::ImageView *m_leftWing = nullptr;
    QLabel *m_dot = nullptr;
    platform::ImageView *m_rightWing = nullptr;
    platform::ImageView *m_titleImageView = nullptr;
    QList<platform::ImageButton *> m_buttons;
};
