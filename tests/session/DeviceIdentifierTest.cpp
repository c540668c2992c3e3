#include "session/DeviceIdentifier.h"

#include "platform/storage/FileKeychain.h"
#include "platform/storage/Keychain.h"
#include "platform/storage/MemoryKeychain.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::FileKeychain;
using platform::Keychain;
using platform::MemoryKeychain;

namespace {

TEST(DeviceIdentifierTest, ReadsWhatWasStored)
{
    auto owned = std::make_unique<MemoryKeychain>();
    MemoryKeychain &keychain = *owned;
    Keychain::setShared(std::move(owned));

    EXPECT_FALSE(DeviceIdentifier::read()) << "no item";
    ASSERT_TRUE(keychain.store("com.vantio.KeyChain", "IMEI", "com.vantio.KeyChain", "", false).ok);
    EXPECT_FALSE(DeviceIdentifier::read()) << "an empty item names no device";

    EXPECT_TRUE(DeviceIdentifier::store("0F8E2A4C-1111-4222-8333-944455556666").ok);
    EXPECT_EQ(DeviceIdentifier::read(), "0F8E2A4C-1111-4222-8333-944455556666");
    EXPECT_TRUE(DeviceIdentifier::store("AAAAAAAA-1111-4222-8333-944455556666").ok)
        << "stored with update on";
    EXPECT_EQ(DeviceIdentifier::read(), "AAAAAAAA-1111-4222-8333-944455556666");

    keychain.setFailWrites(true);
    const platform::KeychainResult refused = DeviceIdentifier::store("BBBBBBBB-1111-4222-8333-944455556666");
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.error.isEmpty()) << "the login screen logs the error";
    EXPECT_EQ(DeviceIdentifier::read(), "AAAAAAAA-1111-4222-8333-944455556666");
    Keychain::setShared(nullptr);
}

TEST(DeviceIdentifierTest, ItemIsAGenericPasswordLabelledWithItsService)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Keychain::setShared(std::make_unique<FileKeychain>(folder.path() + "/data"));
    ASSERT_TRUE(DeviceIdentifier::store("0F8E2A4C-1111-4222-8333-944455556666").ok);
    Keychain::setShared(nullptr);

    QFile file(FileKeychain(folder.path() + "/data").filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonArray items = QJsonDocument::fromJson(file.readAll()).object().value("items").toArray();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.at(0).toObject(), (QJsonObject{{"service", "com.vantio.KeyChain"},
                                                   {"account", "IMEI"},
                                                   {"label", "com.vantio.KeyChain"},
                                                   {"value", "0F8E2A4C-1111-4222-8333-944455556666"}}));
}

} // namespace
