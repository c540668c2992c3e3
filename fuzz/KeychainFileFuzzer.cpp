// Any content in the keychain file, as a damaged disk or another program may leave it, under the app's
// keychain. Reading never fails; a damaged file is never replaced, so no item it still holds is lost; and
// where a value can be stored it reads back, beside the other items unchanged.
#include "FuzzSupport.h"
#include "platform/storage/FileKeychain.h"

#include <QDir>
#include <QFile>

using platform::FileKeychain;

namespace {

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString folder = FuzzSupport::scratchFolder() + QStringLiteral("/keychain");
    QDir().mkpath(folder);
    FileKeychain keychain(folder);
    const QString path = FuzzSupport::writeScratchFile("keychain/keychain.json", data, size);
    const QByteArray written = contentOf(path);

    const QString service = QStringLiteral("runquest.session");
    const std::optional<QString> tokenBefore = keychain.read(service, QStringLiteral("Token"));
    const QString value = QStringLiteral("value-%1").arg(size);
    if (!keychain.store(service, QStringLiteral("IMEICode"), service, value, true).ok) {
        FuzzSupport::require(contentOf(path) == written, "a file that cannot be read is left as it was");
        return 0;
    }
    FuzzSupport::require(keychain.read(service, QStringLiteral("IMEICode")) == value,
                         "a stored value reads back");
    FuzzSupport::require(FileKeychain(folder).read(service, QStringLiteral("Token")) == tokenBefore,
                         "storing one item leaves another as it was");
    FuzzSupport::require((QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther)) == 0,
                         "the file stays the owner's");
    return 0;
}
