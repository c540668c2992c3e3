#pragma once

#include <QString>
#include <QStringList>

// The filter panel's choices, apart from its widgets: the sex, the age band and the distance, and which of
// the two drop-down lists is open. Only the sex and the age band reach the server (as Sex and OldYears); the
// distance is shown but never sent, since the runners request has no distance. Opening one list closes the
// other, so at most one is open, and the closed one is shown only while the other is closed.
class RunnerFilter
{
public:
    enum class Sex
    {
        All,
        Male,
        Female,
    };

    // The age bands and distances, row by row; row 0 is "所有" in both.
    static const QStringList &ageBands();
    static const QStringList &distances();
    static QString sexTitle(Sex sex);

    Sex sex() const { return m_sex; }
    int ageRow() const { return m_ageRow; }
    int distanceRow() const { return m_distanceRow; }
    // What the server is sent: "" for all, else "1" male / "2" female, and the band's row 1 to 6.
    QString sexValue() const;
    QString oldYearsValue() const;
    QString ageText() const { return ageBands().at(m_ageRow); }
    QString distanceText() const { return distances().at(m_distanceRow); }

    bool isAgeListOpen() const { return m_ageListOpen; }
    bool isDistanceListOpen() const { return m_distanceListOpen; }
    // A list is hidden while the other one is open.
    bool isAgeListShown() const { return !m_distanceListOpen; }
    bool isDistanceListShown() const { return !m_ageListOpen; }

    void chooseSex(Sex sex) { m_sex = sex; }
    void toggleAgeList();
    void toggleDistanceList();
    // Chooses a row and closes its list; a row that is not there is ignored.
    void chooseAge(int row);
    void chooseDistance(int row);

private:
    Sex m_sex = Sex::All;
    int m_ageRow = 0;
    int m_distanceRow = 0;
    bool m_ageListOpen = false;
    bool m_distanceListOpen = false;
};
