#include "util/GameUtil.h"

#include "platform/storage/UserDefaults.h"

#include <QRegularExpression>
#include <QSettings>
#include <gtest/gtest.h>

using platform::UserDefaults;

namespace {

TEST(GameUtilTest, UuidIsMadeOnceInUpperCase)
{
    UserDefaults::remove("MPUUID");
    const QString uuid = GameUtil::getUUID();
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$").match(uuid).hasMatch())
        << uuid.toStdString();
    EXPECT_EQ(GameUtil::getUUID(), uuid);
    EXPECT_EQ(QSettings().value("MPUUID").toString(), uuid) << "kept where the next launch finds it";

    UserDefaults::setValue("MPUUID", "");
    const QString remade = GameUtil::getUUID();
    EXPECT_NE(remade, uuid) << "an empty value is no identifier";
    EXPECT_FALSE(remade.isEmpty());

    UserDefaults::setValue("MPUUID", "kept-from-an-earlier-launch");
    EXPECT_EQ(GameUtil::getUUID(), "kept-from-an-earlier-launch");
    UserDefaults::remove("MPUUID");
}

TEST(GameUtilTest, MusicSwitchIsOffUntilTurnedOn)
{
    UserDefaults::remove("isMusicOpen");
    EXPECT_FALSE(GameUtil::getBackgroundMusic());
    GameUtil::setBackgroundMusic(true);
    EXPECT_TRUE(GameUtil::getBackgroundMusic());
    EXPECT_EQ(UserDefaults::integer("isMusicOpen"), 1) << "stored as a number";
    GameUtil::setBackgroundMusic(false);
    EXPECT_FALSE(GameUtil::getBackgroundMusic());
    EXPECT_TRUE(UserDefaults::contains("isMusicOpen"));
    UserDefaults::remove("isMusicOpen");
}

} // namespace
