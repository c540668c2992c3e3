#include "platform/storage/FileKeychain.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>

namespace platform {

namespace {

constexpr QFile::Permissions ownerOnlyFile = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions ownerOnlyFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// Makes the folder with owner-only permissions, and narrows them if it already existed wider.
bool prepareFolder(const QString &path, QString *error)
{
    if (!QFileInfo(path).isDir()) {
        if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !QDir().mkdir(path, ownerOnlyFolder)) {
            *error = QStringLiteral("cannot create folder %1").arg(path);
            return false;
        }
    } else if (!QFile::setPermissions(path, ownerOnlyFolder)) {
        *error = QStringLiteral("cannot restrict permissions of %1").arg(path);
        return false;
    }
    return true;
}

} // namespace

QString FileKeychain::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/runquest");
}

FileKeychain::FileKeychain(QString folder) : m_folder(std::move(folder)) {}

QString FileKeychain::filePath() const
{
    return m_folder + QStringLiteral("/keychain.json");
}

std::optional<KeychainItems> FileKeychain::load(QString *error) const
{
    QFile file(filePath());
    if (!file.exists())
        return KeychainItems();
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString());
        return std::nullopt;
    }
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    std::optional<KeychainItems> items = KeychainItems::fromJson(document.object());
    if (!items)
        *error = QStringLiteral("%1 is damaged").arg(file.fileName());
    return items;
}

KeychainResult FileKeychain::save(const KeychainItems &items)
{
    QString error;
    if (!prepareFolder(m_folder, &error))
        return KeychainResult::failure(error);
    const QByteArray content = QJsonDocument(items.toJson()).toJson(QJsonDocument::Compact);
    QSaveFile file(filePath());
    // Narrowed before anything is written, so the secrets are never in a file others may read. The explicit
    // flush matters: commit() does not report data that failed to reach the disk (Qt 6.4), and would put a
    // truncated file in place of the old one.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(ownerOnlyFile) ||
        file.write(content) != content.size() || !file.flush() || !file.commit()) {
        return KeychainResult::failure(
            QStringLiteral("cannot write %1: %2").arg(filePath(), file.errorString()));
    }
    return KeychainResult::success();
}

} // namespace platform
