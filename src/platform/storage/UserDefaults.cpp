/*
 * Reads and writes preferences in an INI-format settings file. Each call goes through a fresh
 * QSettings, so it sees the file as it is on disk. Reads turn untyped stored text into integers
 * and booleans with lenient parsing. Each write first creates a missing file empty with owner-only
 * permissions. It then writes, syncs and narrows the permissions again.
 */
#include "platform/storage/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <cmath>
#include <limits>

namespace platform {

namespace {

// Leading blanks, an optional sign, then digits; anything after them is ignored. Out of range saturates.
qint64 leadingInteger(QStringView text)
{
    qsizetype position = 0;
    while (position < text.size() && text.at(position).isSpace())
        ++position;
    bool negative = false;
    if (position < text.size() && (text.at(position) == u'-' || text.at(position) == u'+')) {
        negative = text.at(position) == u'-';
        ++position;
    }
    constexpr qint64 limit = std::numeric_limits<qint64>::max();
    qint64 magnitude = 0;
    for (; position < text.size() && text.at(position) >= u'0' && text.at(position) <= u'9'; ++position) {
        const int digit = text.at(position).unicode() - u'0';
        // This checks for overflow before multiplying: magnitude*10+digit exceeds the limit
        // exactly when magnitude > (limit-digit)/10. E.g. magnitude 922337203685477580 with digit
        // 8 would give the maximum plus one, so it saturates.
        if (magnitude > (limit - digit) / 10)
            return negative ? std::numeric_limits<qint64>::min() : limit;
        magnitude = magnitude * 10 + digit;
    }
    // The magnitude never exceeds the qint64 maximum, so its negation fits.
    return negative ? -magnitude : magnitude;
}

bool isText(const QVariant &value)
{
    // Text-typed values get the lenient parsing of leadingInteger; any other type is converted by
    // QVariant itself.
    return value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray;
}

constexpr QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;

// The file holds the installation's device identifier: readable by its owner only. Made empty and narrowed
// before the first value goes in; the settings' own writes keep the file's permissions, and an older file
// made readable to all is narrowed at its next write.
void prepareOwnerOnly(const QString &path)
{
    // An existing file is left as it is; sync narrows its permissions at its next write.
    if (QFileInfo::exists(path))
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Opening write-only creates the file empty, so the permissions are set before any value is
    // written into it.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(ownerOnly))
        qWarning().noquote() << "UserDefaults: could not make" << path << "readable by its owner only";
}

void sync(QSettings &settings)
{
    settings.sync();
    // Permissions are narrowed again only after a successful sync.
    if (settings.status() != QSettings::NoError)
        qWarning().noquote() << "UserDefaults: could not write" << settings.fileName();
    else
        QFile::setPermissions(settings.fileName(), ownerOnly);
}

} // namespace

// A default QSettings resolves the app's own settings path, and it is resolved once, here.
UserDefaults::UserDefaults() : m_filePath(QSettings().fileName()) {}

UserDefaults::UserDefaults(const QString &filePath) : m_filePath(filePath) {}

QVariant UserDefaults::value(const QString &key) const
{
    return QSettings(m_filePath, QSettings::IniFormat).value(key);
}

QString UserDefaults::string(const QString &key) const
{
    return value(key).toString();
}

qint64 UserDefaults::integer(const QString &key) const
{
    const QVariant stored = value(key);
    if (isText(stored))
        return leadingInteger(stored.toString());
    if (stored.typeId() == QMetaType::Double || stored.typeId() == QMetaType::Float) {
        // Truncated toward zero, saturating like a text out of range.
        const double number = stored.toDouble();
        if (std::isnan(number))
            return 0;
        // 2^63 is the first double past the qint64 range, and casting at or past it is undefined,
        // so it saturates. E.g. 1e19 gives the maximum and -3.7 gives -3.
        if (number >= 0x1p63)
            return std::numeric_limits<qint64>::max();
        if (number <= -0x1p63)
            return std::numeric_limits<qint64>::min();
        return static_cast<qint64>(number);
    }
    // Bools, ints and other types convert through QVariant; a missing key is an invalid QVariant
    // and gives 0.
    return stored.toLongLong();
}

bool UserDefaults::boolValue(const QString &key) const
{
    const QVariant stored = value(key);
    if (!isText(stored))
        return stored.toBool();
    const QString text = stored.toString().trimmed();
    if (text.isEmpty())
        return false;
    const QChar first = text.at(0).toLower();
    // E.g. "Yes" and "true" give true, and " 2x" gives true through its leading 2; "0" and "no"
    // give false.
    return first == u't' || first == u'y' || leadingInteger(text) != 0;
}

void UserDefaults::setValue(const QString &key, const QVariant &value)
{
    // Done before QSettings opens the path, so the file has owner-only permissions before the
    // first value lands in it.
    prepareOwnerOnly(m_filePath);
    QSettings settings(m_filePath, QSettings::IniFormat);
    settings.setValue(key, value);
    sync(settings);
}

void UserDefaults::remove(const QString &key)
{
    prepareOwnerOnly(m_filePath);
    QSettings settings(m_filePath, QSettings::IniFormat);
    settings.remove(key);
    sync(settings);
}

bool UserDefaults::contains(const QString &key) const
{
    return QSettings(m_filePath, QSettings::IniFormat).contains(key);
}

} // namespace platform
