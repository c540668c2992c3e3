#include "util/GameUtil.h"

#include "platform/storage/UserDefaults.h"

#include <QUuid>

using platform::UserDefaults;

namespace {

const QString uuidKey = QStringLiteral("MPUUID");
const QString musicKey = QStringLiteral("isMusicOpen");

} // namespace

QString GameUtil::getUUID()
{
    const QString stored = UserDefaults::string(uuidKey);
    // An empty text is no identifier: the keychain item made from it would name no device.
    if (!stored.isEmpty())
        return stored;
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    UserDefaults::setValue(uuidKey, uuid);
    return uuid;
}

void GameUtil::setBackgroundMusic(bool on)
{
    UserDefaults::setValue(musicKey, on ? 1 : 0);
}

bool GameUtil::getBackgroundMusic()
{
    return UserDefaults::boolValue(musicKey);
}
