/*
 * Holds the fixed table of game levels, built on the first call to all() and returned by reference
 * after that, and cuts a level's display name from its text.
 */
#include "model/GameLevel.h"

GameLevel::GameLevel(const QString &levelStr, const QString &no1Str, qint64 diamonds, qint32 pCount)
    : m_levelStr(levelStr), m_no1Str(no1Str), m_diamonds(diamonds), m_pCount(pCount)
{}

const QList<GameLevel> &GameLevel::all()
{
    // The gold and platinum third prizes carry no "钻": the texts are shown as they stand.
    static const QList<GameLevel> levels{
        {QStringLiteral("友谊赛（ 无限制 ）"), QStringLiteral("体验赛,无任何奖励"), 0, 0},
        {QStringLiteral("铜  赛（ 限30人 ）"),
         QStringLiteral("第1名奖60钻,第2名奖30钻,第3名奖15钻,完成比赛奖5钻"), 300, 30},
        {QStringLiteral("银  赛（ 限50人 ）"),
         QStringLiteral("第1名奖100钻,第2名奖70钻,第3名奖50钻,第4名奖30钻,第5名奖15钻,完成比赛奖5钻"), 800,
         50},
        {QStringLiteral("金  赛（ 限100人 ）"),
         QStringLiteral("第1名奖200钻,第2名奖150钻,第3名奖130,第4名奖110钻...第10名奖20钻,完成比赛奖5钻"),
         2000, 100},
        {QStringLiteral("白金赛（ 限200人 ）"),
         QStringLiteral("第1名奖500钻,第2名奖400钻,第3名奖350,第4名奖300钻...第20名奖40钻,完成比赛奖5钻"),
         5000, 200},
    };
    return levels;
}

QString GameLevel::levelName() const
{
    // 0xFF08 is the full-width "（": section 0 of "铜  赛（ 限30人 ）" is "铜  赛", and a text without that
    // character comes back whole.
    return m_levelStr.section(QChar(0xFF08), 0, 0);
}
