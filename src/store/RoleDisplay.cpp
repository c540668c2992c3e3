/*
 * Turns a character record into what the lower half of the character screen shows. It always
 * starts from the display already held, so a record with no information leaves that display whole.
 */
#include "store/RoleDisplay.h"

#include "model/CurrentPersoninfo.h"

qint64 RoleDisplay::levelOf(const CurrentPersoninfo &record)
{
    const qint64 level = record.Levels();
    // -1 passes through unchanged, while -2 or lower counts as not owned and becomes 0.
    return level < -1 ? 0 : level;
}

QStringList RoleDisplay::levelDigits(qint64 level)
{
    QStringList images;
    // Level 12 gives "num_01.png" and "num_02.png", then one empty digit. Level 1234 gives four
    // names and no padding.
    for (const QChar digit : QString::number(level))
        images.append(QStringLiteral("num_0%1.png").arg(digit));
    while (images.size() < digitViewCount)
        images.append(emptyDigit);
    return images;
}

RoleDisplay RoleDisplay::shown(const CurrentPersoninfo &record) const
{
    const qint64 level = levelOf(record);
    if (level == -1)
        return *this;
    RoleDisplay next = *this;
    const QString price = QString::number(record.UpMoney());
    // Not owned: a purchase paid in diamonds, zeroed figures and empty digits.
    if (level == 0) {
        next.purchaseVisible = true;
        next.purchaseTitle = QStringLiteral("购买需要") + price;
        next.priceIcon = QStringLiteral("diamond.png");
        next.lifeText = QStringLiteral("生命值   0");
        next.rangeText = QStringLiteral("辐射范围 0.0");
        next.captionVisible = false;
        next.digitImages = emptyDigits();
        next.topLevelVisible = false;
        return next;
    }
    next.lifeText = QStringLiteral("生命值   %1").arg(record.LifeValue());
    // The range shows one decimal, so 3 becomes "3.0".
    next.rangeText = QStringLiteral("辐射范围 %1").arg(record.LenValue(), 0, 'f', 1);
    next.captionVisible = true;
    // A nonzero price offers an upgrade. A zero price means the top level, where the badge
    // replaces the digits and the button.
    if (record.UpMoney() != 0) {
        next.purchaseVisible = true;
        next.purchaseTitle = QStringLiteral("升级需要") + price;
        // UpType 1 and 2 pick the icon; any other value keeps the previous one.
        if (record.UpType() == 1)
            next.priceIcon = QStringLiteral("gold.png");
        else if (record.UpType() == 2)
            next.priceIcon = QStringLiteral("diamond.png");
        next.captionText = QStringLiteral("当前等级:");
        next.digitImages = levelDigits(level);
        next.topLevelVisible = false;
    } else {
        next.purchaseVisible = false;
        next.priceIcon = QStringLiteral("nono.png");
        next.captionText = QStringLiteral("当前等级:最高级");
        next.digitImages = emptyDigits();
        next.topLevelVisible = true;
    }
    return next;
}
