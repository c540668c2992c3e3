#pragma once

#include <QString>
#include <QVariant>

namespace platform {

// Small preferences kept in the app's settings file (~/.config/runquest/runquest.conf). Every write is synced
// to disk at once, so nothing is lost when the app is killed in the background.
class UserDefaults
{
public:
    static QVariant value(const QString &key);
    // Null when the key is missing.
    static QString string(const QString &key);
    // The settings file keeps no types, so a number written as 12 reads back as the text "12": a number is
    // truncated, a text gives its leading digits ("12abc" → 12, "abc" → 0), missing gives 0.
    static qint64 integer(const QString &key);
    // True for true, a non-zero number, or a text starting with "t", "y" or a non-zero number.
    static bool boolValue(const QString &key);

    static void setValue(const QString &key, const QVariant &value);
    static void remove(const QString &key);
    static bool contains(const QString &key);
};

} // namespace platform
