#include "platform/app/PluginModule.h"

#include <QString>
#include <gtest/gtest.h>

using platform::PluginModule;

namespace {

// A module is loaded once and its root kept; one that is not there is null every time, without a second try.
TEST(PluginModuleTest, KeepsWhatTheFirstLoadGave)
{
    QObject *media = PluginModule::instance(QStringLiteral("media"));
    ASSERT_NE(media, nullptr);
    EXPECT_EQ(PluginModule::instance(QStringLiteral("media")), media);

    EXPECT_EQ(PluginModule::instance(QStringLiteral("no-such-module")), nullptr);
    EXPECT_EQ(PluginModule::instance(QStringLiteral("no-such-module")), nullptr);
}

} // namespace
