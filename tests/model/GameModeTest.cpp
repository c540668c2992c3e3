#include "model/GameMode.h"

#include <gtest/gtest.h>

namespace {

// The server's names are what the run's report sends and the outbox keeps, so they must not drift.
TEST(GameModeTest, EachModeHasItsServerNameAndItsRules)
{
    const struct
    {
        GameMode mode;
        const char *name;
        bool hasItems;
    } modes[] = {
        {GameMode::Free, "Running", true},
        {GameMode::School, "IsSchool", false},
        {GameMode::Together, "YuePao", true},
        {GameMode::Race, "GameRace", false},
    };
    for (const auto &row : modes) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(gameMode::serverName(row.mode), row.name);
        EXPECT_EQ(gameMode::fromServerName(row.name), row.mode);
        EXPECT_EQ(gameMode::hasItems(row.mode), row.hasItems);
    }
    for (const char *unknown : {"", "running", "Foo"})
        EXPECT_FALSE(gameMode::fromServerName(unknown)) << unknown;
}

} // namespace
