#pragma once

#include <QString>
#include <QVariant>

namespace platform {

// Small preferences kept in a settings file, by default the app's own (~/.config/runquest/runquest.conf).
// Every write is synced to disk at once, so nothing is lost when the app is killed in the background. The file
// is readable by its owner only: it holds the installation's device identifier.
class UserDefaults
{
public:
    UserDefaults();
    explicit UserDefaults(const QString &filePath);

    QString filePath() const { return m_filePath; }

    QVariant value(const QString &key) const;
    // Null when the key is missing.
    QString string(const QString &key) const;
    // The settings file keeps no types, so a number written as 12 reads back as the text "12": a number is
    // truncated, a text gives its leading digits ("12abc" → 12, "abc" → 0), missing gives 0.
    qint64 integer(const QString &key) const;
    // True for true, a non-zero number, or a text starting with "t", "y" or a non-zero number.
    bool boolValue(const QString &key) const;

    void setValue(const QString &key, const QVariant &value);
    void remove(const QString &key);
    bool contains(const QString &key) const;

private:
    QString m_filePath;
};

} // namespace platform
