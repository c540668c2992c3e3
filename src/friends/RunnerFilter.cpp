/*
 * Holds the runners filter's choices and the state of its drop-down lists. The static tables give
 * the rows each list shows, and the values sent to the server are derived from the sex and the age
 * row.
 */
#include "friends/RunnerFilter.h"

const QStringList &RunnerFilter::ageBands()
{
    static const QStringList bands{QStringLiteral("所有"),    QStringLiteral("0~10岁"),
                                   QStringLiteral("11~20岁"), QStringLiteral("21~30岁"),
                                   QStringLiteral("31~40岁"), QStringLiteral("41~50岁"),
                                   QStringLiteral("大于50岁")};
    // A function-local static builds the table once, on the first call, and returns the same
    // reference after that, so a stored row can index it later.
    return bands;
}

const QStringList &RunnerFilter::distances()
{
    static const QStringList distances{
        QStringLiteral("所有"),      QStringLiteral("250米内"),  QStringLiteral("500米内"),
        QStringLiteral("1公里内"),   QStringLiteral("2公里内"),  QStringLiteral("5公里内"),
        QStringLiteral("10公里内"),  QStringLiteral("20公里内"), QStringLiteral("50公里内"),
        QStringLiteral("100公里内"), QStringLiteral("200公里内")};
    return distances;
}

QString RunnerFilter::sexTitle(Sex sex)
{
    switch (sex) {
    case Sex::Male:
        return QStringLiteral("男");
    case Sex::Female:
        return QStringLiteral("女");
    case Sex::All:
        break;
    }
    return QStringLiteral("所有");
}

QString RunnerFilter::sexValue() const
{
    switch (m_sex) {
    case Sex::Male:
        return QStringLiteral("1");
    case Sex::Female:
        return QStringLiteral("2");
    case Sex::All:
        break;
    }
    return QString();
}

QString RunnerFilter::oldYearsValue() const
{
    // The row number itself is the value sent, so row 3 is sent as "3", and row 0, for all ages,
    // sends nothing.
    return m_ageRow == 0 ? QString() : QString::number(m_ageRow);
}

void RunnerFilter::toggleAgeList()
{
    m_ageListOpen = !m_ageListOpen;
    // Opening one list closes the other, while closing a list leaves the other as it was.
    if (m_ageListOpen)
        m_distanceListOpen = false;
}

void RunnerFilter::toggleDistanceList()
{
    m_distanceListOpen = !m_distanceListOpen;
    if (m_distanceListOpen)
        m_ageListOpen = false;
}

void RunnerFilter::chooseAge(int row)
{
    // Rejecting rows outside the table keeps m_ageRow a valid index for ageText's at().
    if (row < 0 || row >= ageBands().size())
        return;
    m_ageRow = row;
    m_ageListOpen = false;
}

void RunnerFilter::chooseDistance(int row)
{
    if (row < 0 || row >= distances().size())
        return;
    m_distanceRow = row;
    m_distanceListOpen = false;
}
