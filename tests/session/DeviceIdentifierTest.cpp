/*
 * Tests the device identifier kept in the keychain. An in-memory keychain covers a missing item,
 * an empty one, overwriting and refused writes. A file-backed keychain shows the exact fields the
 * stored item carries on disk.
 */
#include "session/DeviceIdentifier.h"

#include "platform/storage/FileKeychain.h"
#include "platform/storage/MemoryKeychain.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::FileKeychain;
using platform::MemoryKeychain;

namespace {

TEST(DeviceIdentifierTest, ReadsWhatWasStored)
{
    MemoryKeychain keychain;

    EXPECT_FALSE(DeviceIdentifier::read(keychain)) << "no item";
    ASSERT_TRUE(keychain.store("com.vantio.KeyChain", "IMEI", "com.vantio.KeyChain", "", false).ok);
    // An item that exists but holds empty text reads back as no identifier, the same as a missing
    // item.
    EXPECT_FALSE(DeviceIdentifier::read(keychain)) << "an empty item names no device";

    EXPECT_TRUE(DeviceIdentifier::store(keychain, "0F8E2A4C-1111-4222-8333-944455556666").ok);
    EXPECT_EQ(DeviceIdentifier::read(keychain), "0F8E2A4C-1111-4222-8333-944455556666");
    // Storing over an existing item replaces its value instead of failing as a duplicate.
    EXPECT_TRUE(DeviceIdentifier::store(keychain, "AAAAAAAA-1111-4222-8333-944455556666").ok)
        << "stored with update on";
    EXPECT_EQ(DeviceIdentifier::read(keychain), "AAAAAAAA-1111-4222-8333-944455556666");

    // With writes refused, store reports failure with a non-empty message, and the value stored
    // before stays readable.
    keychain.setFailWrites(true);
    const platform::KeychainResult refused =
        DeviceIdentifier::store(keychain, "BBBBBBBB-1111-4222-8333-944455556666");
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.error.isEmpty()) << "the login screen logs the error";
    EXPECT_EQ(DeviceIdentifier::read(keychain), "AAAAAAAA-1111-4222-8333-944455556666");
}

TEST(DeviceIdentifierTest, ItemIsAGenericPasswordLabelledWithItsService)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    FileKeychain keychain(folder.path() + "/data");
    ASSERT_TRUE(DeviceIdentifier::store(keychain, "0F8E2A4C-1111-4222-8333-944455556666").ok);

    // A second FileKeychain over the same path is built only to get the file name, so the file
    // read is the one the first keychain wrote.
    QFile file(FileKeychain(folder.path() + "/data").filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonArray items = QJsonDocument::fromJson(file.readAll()).object().value("items").toArray();
    ASSERT_EQ(items.size(), 1);
    // Object equality means the item has exactly these four keys: service and label carry the same
    // name, and no other attribute is written.
    EXPECT_EQ(items.at(0).toObject(), (QJsonObject{{"service", "com.vantio.KeyChain"},
                                                   {"account", "IMEI"},
                                                   {"label", "com.vantio.KeyChain"},
                                                   {"value", "0F8E2A4C-1111-4222-8333-944455556666"}}));
}

} // namespace
