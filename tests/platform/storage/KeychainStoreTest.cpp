// The file keychain and the in-memory fake must follow the same rules: every case here runs against both.
#include "platform/storage/FileKeychain.h"
#include "platform/storage/MemoryKeychain.h"

#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>

using platform::FileKeychain;
using platform::KeychainResult;
using platform::KeychainStore;
using platform::MemoryKeychain;

namespace {

// Makes the next writes of files fail for real, even for root: a file size limit of one byte. Returns what
// lifts it again.
std::function<void()> limitFileSize()
{
    // The current limits are kept so that the returned function can restore both the soft and the
    // hard limit.
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    // Exceeding RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process; ignoring it
    // makes the write fail with an error instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit drops to one byte; the hard limit stays, so the process may raise the
    // limit again afterwards.
    const rlimit tiny{1, previous.rlim_max};
    setrlimit(RLIMIT_FSIZE, &tiny);
    return [previous, previousHandler] {
        // The limit is lifted before the handler comes back, so no write can raise the signal
        // under its default action.
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    };
}

struct StoreKind
{
    const char *name;
    std::function<std::unique_ptr<KeychainStore>(const QString &folder)> make;
    // Makes the store's writes fail until the returned function is called.
    std::function<std::function<void()>(KeychainStore &)> failWrites;
};

// The file kind's failure is process-wide: limitFileSize ignores the store it is given.
const StoreKind fileStore{
    "File",
    [](const QString &folder) { return std::make_unique<FileKeychain>(folder); },
    [](KeychainStore &) { return limitFileSize(); },
};

const StoreKind memoryStore{
    "Memory",
    [](const QString &) { return std::make_unique<MemoryKeychain>(); },
    [](KeychainStore &store) {
        // The cast holds only because this kind's own factory made the store; the returned
        // function captures the fake by reference, so it must run while the store lives.
        auto &memory = static_cast<MemoryKeychain &>(store);
        memory.setFailWrites(true);
        return std::function<void()>([&memory] { memory.setFailWrites(false); });
    },
};

class KeychainStoreTest : public ::testing::TestWithParam<StoreKind>
{
protected:
    std::unique_ptr<KeychainStore> makeStore()
    {
        // Each call gets a new subfolder, store1, store2 and so on, so the stores made in one
        // test, one per loop case, never share a file.
        return GetParam().make(m_home.path() + QStringLiteral("/store%1").arg(++m_stores));
    }

private:
    QTemporaryDir m_home;
    int m_stores = 0;
};

// The four cases cross whether the item exists with whether update is allowed; only an existing
// item without update fails, with "duplicate item", and keeps "old".
TEST_P(KeychainStoreTest, StoreAddsOrUpdatesAsAsked)
{
    const struct
    {
        const char *name;
        bool existing;
        bool update;
        KeychainResult expected;
        QString value;
    } cases[] = {
        {.name = "new item", .existing = false, .update = false, .expected = {true, ""}, .value = "new"},
        {.name = "new item with update",
         .existing = false,
         .update = true,
         .expected = {true, ""},
         .value = "new"},
        {.name = "existing item",
         .existing = true,
         .update = false,
         .expected = {false, "duplicate item"},
         .value = "old"},
        {.name = "existing item with update",
         .existing = true,
         .update = true,
         .expected = {true, ""},
         .value = "new"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh store for each case, so an item from an earlier case cannot count as existing.
        auto store = makeStore();
        if (c.existing) {
            ASSERT_TRUE(store->store("runquest", "token", "label", "old", false).ok);
        }

        const KeychainResult result = store->store("runquest", "token", "label", "new", c.update);

        EXPECT_EQ(result.ok, c.expected.ok);
        EXPECT_EQ(result.error, c.expected.error);
        EXPECT_EQ(store->read("runquest", "token"), c.value);
    }
}

TEST_P(KeychainStoreTest, ItemsAreKeptPerServiceAndAccount)
{
    auto store = makeStore();
    EXPECT_EQ(store->read("runquest", "token"), std::nullopt);
    ASSERT_TRUE(store->store("runquest", "token", "", "1", false).ok);
    ASSERT_TRUE(store->store("runquest", "device", "", "2", false).ok);
    ASSERT_TRUE(store->store("other", "token", "", "3", false).ok);

    // Removal touches only that one service and account pair: the same account under another
    // service and another account under the same service stay.
    EXPECT_TRUE(store->remove("runquest", "token").ok);

    EXPECT_EQ(store->read("runquest", "token"), std::nullopt);
    EXPECT_EQ(store->read("runquest", "device"), "2");
    EXPECT_EQ(store->read("other", "token"), "3");
    // Removing a second time reports "item not found" instead of succeeding.
    const KeychainResult again = store->remove("runquest", "token");
    EXPECT_FALSE(again.ok);
    EXPECT_EQ(again.error, "item not found");
}

TEST_P(KeychainStoreTest, FailingWriteKeepsTheOldValue)
{
    auto store = makeStore();
    ASSERT_TRUE(store->store("runquest", "token", "", "old", false).ok);

    const std::function<void()> restore = GetParam().failWrites(*store);
    const KeychainResult update = store->store("runquest", "token", "", "new", true);
    const KeychainResult add = store->store("runquest", "device", "", "code", false);
    const KeychainResult removal = store->remove("runquest", "token");
    // restore runs before any check, so the limit or the fake's flag is off again before later
    // reads and tests.
    restore();

    for (const KeychainResult &result : {update, add, removal}) {
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.error.isEmpty());
    }
    // The failed update and removal kept "old", and the failed add left no item.
    EXPECT_EQ(store->read("runquest", "token"), "old");
    EXPECT_EQ(store->read("runquest", "device"), std::nullopt);
}

// The name generator makes File or Memory the suffix of each test's name.
INSTANTIATE_TEST_SUITE_P(Stores, KeychainStoreTest, ::testing::Values(fileStore, memoryStore),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
