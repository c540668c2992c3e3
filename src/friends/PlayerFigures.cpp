/*
 * Turns one player's statistics record into the texts, bar fractions and image names that a player
 * card shows. The static helpers format durations and distances. The member methods read the
 * record, which is held by reference, so the record must outlive the PlayerFigures built on it.
 */
#include "friends/PlayerFigures.h"

PlayerFigures::PlayerFigures(const UserStatic &record) : m_record(record) {}

PlayerFigures::SizedText PlayerFigures::duration(qint64 seconds)
{
    const qint64 days = seconds / 86400;
    const qint64 hours = seconds % 86400 / 3600;
    const qint64 minutes = seconds % 3600 / 60;
    const qint64 rest = seconds % 60;
    // The largest unit present picks the form. For example, 90061 s is 1 day, 1 h, 1 min and 1 s,
    // which gives the four-unit text at size 7. 3725 s gives hours 1, minutes 2 and rest 5 at size
    // 9.
    if (seconds >= 86400)
        return {QStringLiteral("%1天%2时%3分%4秒").arg(days).arg(hours).arg(minutes).arg(rest), 7};
    if (seconds >= 3600)
        return {QStringLiteral("%1时%2分%3秒").arg(seconds / 3600).arg(minutes).arg(rest), 9};
    if (seconds >= 60)
        return {QStringLiteral("%1分%2秒").arg(seconds / 60).arg(rest), figureFontSize};
    return {QStringLiteral("%1秒").arg(seconds), figureFontSize};
}

QString PlayerFigures::kilometres(qint64 metres)
{
    return QString::asprintf("%.1fkm", static_cast<double>(metres) / 1000);
}

PlayerFigures::BarRow PlayerFigures::level() const
{
    const qint64 level = m_record.ScoreLevel();
    // The bar is the level over 99, so level 33 fills a third, and a level above 99 gives a value
    // over 1.
    return {QStringLiteral("LV:%1").arg(level), static_cast<double>(level) / 99};
}

QList<PlayerFigures::BarRow> PlayerFigures::characterRows() const
{
    const qint64 levels = m_record.LastPersonLevels();
    const double length = m_record.LastPersonLenValue();
    const qint64 life = m_record.LastPersonLifeValue();
    return {{QString::number(levels), static_cast<double>(levels) / 50},
            {QString::asprintf(" %.1f", length), length / 10},
            {QStringLiteral(" %1").arg(life), static_cast<double>(life) / 3700}};
}

QString PlayerFigures::characterImage() const
{
    return QStringLiteral("p%1.png").arg(m_record.LastPersonId());
}

QList<PlayerFigures::SizedText> PlayerFigures::achievements() const
{
    const auto figure = [](const QString &text) { return SizedText{text, figureFontSize}; };
    return {figure(QString::number(m_record.The1Nums())),
            figure(QString::number(m_record.The2Nums())),
            figure(QString::number(m_record.The3Nums())),
            figure(QString::number(m_record.TotalScores())),
            figure(kilometres(m_record.TotalLengths())),
            duration(m_record.TotalSeconds()),
            figure(QString::number(m_record.MaxScores())),
            figure(kilometres(m_record.MaxLengths())),
            duration(m_record.MaxSeconds())};
}

QStringList PlayerFigures::bestScoreDigits() const
{
    QStringList images;
    // QString::number gives one character per digit, so a best score of 305 yields three image
    // names, one each for 3, 0 and 5.
    for (const QChar digit : QString::number(m_record.MaxScores()))
        images.append(QStringLiteral("数字_0%1.png").arg(digit));
    return images;
}
