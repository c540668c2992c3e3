#pragma once

#include "platform/storage/ItemSetKeychain.h"

namespace platform {

// The keychain on the desktop: every item in one JSON file, "keychain.json", readable by its owner only
// (0600 in a 0700 folder) and replaced atomically, so a crash mid-write leaves the old items whole. The file
// is read afresh on every call, so several instances (and processes) agree on what it holds.
class FileKeychain : public ItemSetKeychain
{
public:
    // The app's data folder, ~/.local/share/runquest.
    static QString defaultFolder();

    explicit FileKeychain(QString folder = defaultFolder());

    QString filePath() const;

protected:
    // A missing file is an empty keychain; an unreadable or damaged one is an error, so a write never
    // replaces items it could not read.
    std::optional<KeychainItems> load(QString *error) const override;
    KeychainResult save(const KeychainItems &items) override;

private:
    QString m_folder;
};

} // namespace platform
