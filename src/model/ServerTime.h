#pragma once

#include <QDateTime>
#include <QString>

// Times as the server writes them. A time the app sends beside one the server gave (a run's end beside the
// start the start reply named) is written in that one's form, so that the server reads both alike.
class ServerTime
{
public:
    // The server's usual form, for a time with no sample to follow: "2024-05-18 07:00:00".
    static QString defaultFormat() { return QStringLiteral("yyyy-MM-dd HH:mm:ss"); }

    // `moment` in the form of `sample`: the first of the forms the server is known to write that reads
    // `sample` and writes it back unchanged; the default form for a sample in none of them, or none.
    static QString like(const QString &sample, const QDateTime &moment);
};
