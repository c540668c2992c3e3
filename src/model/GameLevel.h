#pragma once

#include <QList>
#include <QString>

// One of the five levels a new game is created at: its name with its player limit, the prizes of its best
// places, its diamond figure and its player limit, which a new game is created with. Made by the app, never
// read from the server.
class GameLevel
{
public:
    GameLevel() = default;
    GameLevel(const QString &levelStr, const QString &no1Str, qint64 diamonds, qint32 pCount);

    // The five levels in the order they are offered: friendly, bronze, silver, gold, platinum.
    static const QList<GameLevel> &all();

    bool isEmpty() const { return m_levelStr.isEmpty(); }
    const QString &levelStr() const { return m_levelStr; }
    const QString &no1Str() const { return m_no1Str; }
    qint64 diamonds() const { return m_diamonds; }
    qint32 pCount() const { return m_pCount; }
    // The name without its player limit: `levelStr` up to the first "（" ("铜  赛"), all of it without one.
    QString levelName() const;

    friend bool operator==(const GameLevel &, const GameLevel &) = default;

private:
    QString m_levelStr;
    QString m_no1Str;
    qint64 m_diamonds = 0;
    qint32 m_pCount = 0;
};
