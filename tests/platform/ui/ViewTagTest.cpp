/*
 * Checks integer tags on widgets. An untagged widget reads 0, and a later setTag replaces an
 * earlier one. viewWithTag returns the root itself when its tag matches, otherwise the first match
 * in depth-first order, so `nested` under `first` is found before `second`. It returns null when
 * nothing matches or the root is null.
 */
#include "platform/ui/ViewTag.h"

#include <QWidget>
#include <gtest/gtest.h>

using platform::setTag;
using platform::tag;
using platform::viewWithTag;

namespace {

// root ─┬─ first ── nested (7)
//       └─ second (7, 9)
TEST(ViewTagTest, FindsTheRootOrTheFirstTaggedDescendantDepthFirst)
{
    QWidget root;
    auto *first = new QWidget(&root);
    auto *nested = new QWidget(first);
    auto *second = new QWidget(&root);
    setTag(nested, 7);
    setTag(second, 9);
    setTag(second, 7);

    EXPECT_EQ(tag(first), 0);
    EXPECT_EQ(tag(second), 7);
    EXPECT_EQ(viewWithTag(&root, 7), nested);
    EXPECT_EQ(viewWithTag(second, 7), second);
    EXPECT_EQ(viewWithTag(&root, 0), &root);
    EXPECT_EQ(viewWithTag(&root, 9), nullptr);
    EXPECT_EQ(viewWithTag(nullptr, 7), nullptr);
}

} // namespace
