#pragma once

#include "model/UserStatic.h"

#include <QList>
#include <QString>
#include <QStringList>

// What another player's card shows of their statistics record, as texts, bar values and image names. A field
// the record lacks reads as 0, so nothing on the card ever reads "(null)".
class PlayerFigures
{
public:
    // A text with the font size (design points) it fits in.
    struct SizedText
    {
        QString text;
        int fontSize = 12;

        friend bool operator==(const SizedText &, const SizedText &) = default;
    };

    // A labelled bar: the label's text and the bar's value (1 is full).
    struct BarRow
    {
        QString text;
        double value = 0;
    };

    // The font size of every figure that is not a duration.
    static constexpr int figureFontSize = 12;

    explicit PlayerFigures(const UserStatic &record);

    // Whole seconds as days, hours, minutes and seconds, leaving out the leading units that are 0; the
    // longer the text, the smaller its font.
    static SizedText duration(qint64 seconds);
    // Metres as kilometres with one decimal, rounded as printf rounds ("1.5km").
    static QString kilometres(qint64 metres);

    // "LV:<level>" and the level out of 99.
    BarRow level() const;
    // The character's level (of 50), length value (of 10) and life value (of 3700).
    QList<BarRow> characterRows() const;
    // The character's picture.
    QString characterImage() const;
    // The nine achievements: the three places, total score, total length, total time, best score, longest
    // run and longest time.
    QList<SizedText> achievements() const;
    // One digit picture per character of the best score.
    QStringList bestScoreDigits() const;

private:
    const UserStatic &m_record;
};
