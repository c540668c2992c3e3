#pragma once

#include <QString>
#include <QStringList>

class CurrentPersoninfo;

// What the lower half of the character screen shows of the character on screen: the purchase button and its
// price icon, the life and range labels, the level caption with the level in digit pictures, and the
// top-level badge. A default display is the one before the character's record has arrived: no purchase
// button and no price icon, the labels without values.
struct RoleDisplay
{
    static inline const QString emptyDigit = QStringLiteral("number_0000.png");
    // The digit pictures a level fills from the left; a longer level takes more.
    static constexpr int digitViewCount = 3;

    bool purchaseVisible = false;
    QString purchaseTitle;
    // Shown while the purchase button or the badge is.
    QString priceIcon = QStringLiteral("gold.png");
    QString lifeText = QStringLiteral("生命值   ");
    QString rangeText = QStringLiteral("辐射范围   ");
    bool captionVisible = true;
    QString captionText = QStringLiteral("当前等级");
    QStringList digitImages = emptyDigits();
    bool topLevelVisible = false;

    // The level a record stands for: -1 no information, 0 not owned (also any other negative level), 1 or
    // more the level owned.
    static qint64 levelOf(const CurrentPersoninfo &record);
    // The display after `record` arrived over this one: no information changes nothing; a price icon of an
    // unknown currency stays as it was.
    RoleDisplay shown(const CurrentPersoninfo &record) const;
    // "num_0<d>.png" per decimal digit of a level, then empty digits up to digitViewCount.
    static QStringList levelDigits(qint64 level);
    static QStringList emptyDigits() { return QStringList(digitViewCount, emptyDigit); }

    bool operator==(const RoleDisplay &other) const = default;
};
