/*
 * Checks that a LatestRequest only hears the QObject token from its newest start(): a newer start,
 * cancel() or destroying the owner removes the earlier tokens, and each token can finish only
 * once.
 */
#include "platform/http/LatestRequest.h"

#include "support/WaitUntil.h"

#include <QPointer>
#include <gtest/gtest.h>
#include <optional>

using platform::LatestRequest;

TEST(LatestRequestTest, OnlyTheLatestRequestsReplyIsHeard)
{
    // Held in an optional so that reset() can destroy the owner in the middle of the test.
    std::optional<LatestRequest> requests(std::in_place);
    QPointer<QObject> first = requests->start();
    QPointer<QObject> second = requests->start();
    EXPECT_TRUE(first.isNull()) << "a newer request drops the older one's replies";
    EXPECT_FALSE(requests->finish(first));
    EXPECT_TRUE(requests->isPending());

    EXPECT_TRUE(requests->finish(second));
    EXPECT_FALSE(requests->isPending());
    EXPECT_FALSE(requests->finish(second)) << "a reply ends its request once";
    // The finished token is removed only after finish returns, not during it, so the test waits
    // for it.
    EXPECT_TRUE(waitUntil([&] { return second.isNull(); })) << "gone once its reply was delivered";

    QPointer<QObject> cancelled = requests->start();
    requests->cancel();
    EXPECT_TRUE(cancelled.isNull());
    EXPECT_FALSE(requests->isPending());

    QPointer<QObject> outlived = requests->start();
    requests.reset();
    EXPECT_TRUE(outlived.isNull()) << "nothing is heard once the owner is gone";
}
