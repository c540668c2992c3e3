#pragma once

#include "model/CombinePowerSetup.h"
#include "model/RunSetup.h"
#include "model/RunStart.h"
#include "platform/ui/ScreenModel.h"

#include <QString>

class PlayerState;
class SchoolRun;

// The distance choice without its widgets: which free-run distances the player's best distance opens (the
// longest of them chosen at load), the school run offered to a player of a school, the current choice, and
// where a choice leads. A school run starts at once; a free-run distance goes on, with the catalogue
// received, to the friend's power screen. A double tap or a second swipe may ask twice: the screen opens the
// next one once only.
class ChooseMeterModel : public platform::ScreenModel
{
    Q_OBJECT

public:
    // From the main menu. The player's user gives the school mode and the best distance (read at once); the
    // set-up is only handed on. The school-run rules are read when their texts are asked for.
    ChooseMeterModel(const RunSetup &setup, const SchoolRun &schoolRun, const PlayerState &player,
                     QObject *parent = nullptr);

    const RunSetup &setup() const { return m_setup; }
    // The number of rows in the player's friends ranking.
    qsizetype friendCount() const;

    // The tag of the longest distance the player may choose.
    int highestChoosableTag() const { return m_highestChoosableTag; }
    // Whether a tap on the button of that tag chooses it: the distances up to the longest choosable one, and
    // the school run where it is offered.
    bool isChoosable(int tag) const;
    // Whether the choosable distances show as earned: a new player's only distance keeps its plain badge.
    bool distancesEarned() const;

    // The school run is hidden for a player of no school (mode 0, or no user), and offered to a player of a
    // school (mode 1); any other mode shows the button, which then does nothing.
    bool schoolRunShown() const { return schoolMode() != 0; }
    bool schoolRunOffered() const { return schoolMode() == 1; }
    // The school-run rules as the panel shows them, values as the server sent them.
    QString sexText() const;
    QString speedAndDistanceText() const;

    // The tag chosen last.
    int currentIndex() const { return m_currentIndex; }
    // The metres of the current choice; 0 for the school run.
    int chosenMeter() const;

    // A tap on the button of that tag: a choosable one becomes the current choice, and the school run starts.
    void choose(int tag);
    // A left swipe or the next button: the chosen distance goes on, when a distance is chosen.
    void handOn();
    void back();

signals:
    void choiceChanged(int tag);
    void openRun(const RunStart &start);
    void openFriendsPower(const CombinePowerSetup &setup);
    void goBack();

private:
    qint64 schoolMode() const;

    RunSetup m_setup;
    const SchoolRun &m_schoolRun;
    const PlayerState &m_player;
    int m_highestChoosableTag;
    int m_currentIndex;
};
