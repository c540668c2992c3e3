#pragma once

#include "platform/ui/Screen.h"
#include "run/ChooseMeterModel.h"
#include "run/MeterButton.h"

#include <QList>

class QLabel;

namespace platform {
class ImageButton;
}

// The first step of setting up a run, shown over its ChooseMeterModel: the distance badges, of which those
// the model lets the player choose respond to a tap, the school-run panel, and the next button. A left swipe
// or the next button hands the chosen distance on to the friend's power screen through the segue
// friendsPowerSegue; the school run opens the run screen.
class ChooseMeterViewController : public platform::Screen
{
    Q_OBJECT

public:
    // The storyboard's segue to the friend's power screen, which receives the set-up with the distance.
    static inline const QString friendsPowerSegue = QStringLiteral("toCombinePower");

    // Takes the model over as its child.
    explicit ChooseMeterViewController(ChooseMeterModel *model, QWidget *parent = nullptr);

    const ChooseMeterModel &model() const { return *m_model; }
    ShopCatalogue bigArray() const { return m_model->setup().catalogue; }

    // The distance buttons, tags 21 to 28, then the school-run button, tag 29.
    QList<MeterButton *> buttons() const { return m_buttons; }

    // A tap on a button: the model decides whether it is a choice.
    void chooseMeterBtnClick(MeterButton *button);
    // A left swipe: the chosen distance goes on to the friend's power screen.
    void swipeGesture();
    void backBtnClick();

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildViews();
    void placeViews();
    void showSchoolRun();
    void showDistances();
    void showChoice(int tag);

    ChooseMeterModel *m_model;

    QWidget *m_background = nullptr;
    platform::ImageButton *m_backBtn = nullptr;
    QLabel *m_challengeDistantLabel = nullptr;
    QList<MeterButton *> m_buttons;
    QWidget *m_schoolRunView = nullptr;
    QLabel *m_sexLabel = nullptr;
    QLabel *m_speedAnddistanceLabel = nullptr;
    platform::ImageButton *m_nextBtn = nullptr;
};
