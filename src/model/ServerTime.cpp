/*
 * Writes a moment in whichever known server form a sample uses, trying the forms in list order.
 */
#include "model/ServerTime.h"

#include <QStringList>

QString ServerTime::like(const QString &sample, const QDateTime &moment)
{
    static const QStringList forms{defaultFormat(),
                                   QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"),
                                   QStringLiteral("yyyy-MM-ddTHH:mm:ss"),
                                   QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"),
                                   QStringLiteral("yyyy/MM/dd HH:mm:ss"),
                                   QStringLiteral("yyyy/M/d H:mm:ss"),
                                   QStringLiteral("yyyy-MM-dd HH:mm")};
    for (const QString &form : forms) {
        const QDateTime read = QDateTime::fromString(sample, form);
        // The sample must read and write back unchanged: "2024-05-18 07:00" fails the first forms
        // for lacking seconds and matches the last.
        if (read.isValid() && read.toString(form) == sample)
            return moment.toString(form);
    }
    // Reached for an empty sample or one no form reproduces.
    return moment.toString(defaultFormat());
}
