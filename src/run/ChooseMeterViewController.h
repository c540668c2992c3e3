#pragma once

#include "model/RunSetup.h"
#include "platform/ui/Screen.h"
#include "run/MeterButton.h"

#include <QList>
#include <QPointer>

class QLabel;
class SchoolRun;

namespace platform {
class ImageButton;
}

// The first step of setting up a run: the distance of a free run, of which the player may choose those up to
// the one after the best distance reached, or, for a player of a school, a school run that starts at once. A
// chosen distance goes on to the friend's power screen with a left swipe or the next button.
class ChooseMeterViewController : public platform::Screen
{
    Q_OBJECT

public:
    // From the main menu. The user gives the school mode and the best distance; the rest is only handed on,
    // with the chosen distance, to the friend's power screen ("combineVC").
    ChooseMeterViewController(const RunSetup &setup, const SchoolRun &schoolRun, QWidget *parent = nullptr);

    UserRef user() const { return m_setup.user; }
    QList<FriendInfoRef> userFriendInfoArray() const { return m_setup.friends; }
    UserStaticRef userInfo() const { return m_setup.userStatic; }
    ShopCatalogue bigArray() const { return m_setup.catalogue; }

    // The tag of the button chosen last (0 before any), and that button.
    int currentIndex() const { return m_currentIndex; }
    MeterButton *currentDistanceButton() const { return m_currentDistanceButton; }
    // The distance buttons, tags 21 to 28, then the school-run button, tag 29.
    QList<MeterButton *> buttons() const { return m_buttons; }

    // Makes the button the current choice; the school-run button starts the school run at once.
    void chooseMeterBtnClick(MeterButton *button);
    // A left swipe: the chosen distance goes on to the friend's power screen.
    void swipeGesture();
    void backBtnClick();

    // The current distance button's metres; 0 when there is none or it carries no distance (the school-run
    // button).
    int chosenMeter() const;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildViews();
    void placeViews();
    void setUpSchoolRunButton(MeterButton *button);
    void setUpDistanceButtons();
    void giveAction(MeterButton *button);
    // The next button: the segue to the friend's power screen.
    void goOnToCombinePower();
    // Whether a distance can go on now: one is chosen and no push is under way.
    bool readyToHandOn() const;
    // What the friend's power screen gets: the set-up received with the chosen distance.
    RunSetup handedOn() const;
    // A push is under way once another screen is on top of this one; repeats are ignored until it is back.
    bool pushUnderWay() const;

    RunSetup m_setup;
    const SchoolRun &m_schoolRun;

    int m_currentIndex = 0;
    QPointer<MeterButton> m_currentDistanceButton;

    QWidget *m_background = nullptr;
    platform::ImageButton *m_backBtn = nullptr;
    QLabel *m_challengeDistantLabel = nullptr;
    QList<MeterButton *> m_buttons;
    QWidget *m_schoolRunView = nullptr;
    QLabel *m_sexLabel = nullptr;
    QLabel *m_speedAnddistanceLabel = nullptr;
    platform::ImageButton *m_nextBtn = nullptr;
};
