/*
 * Checks how NavigationStack calls its screens' lifecycle hooks. The fixture builds a shown stack
 * of three RecordingScreens, A, B and C, which all append entries to one shared log. Each test
 * then drives push, pop, popTo or popToRoot and compares the log and the remaining screens' object
 * names. The parameterised suite runs every HookCase both animated and immediate. It waits for the
 * transition to end, then checks that the top screen fills the stack. It also checks that the
 * QPointers in made go null for exactly the screens that left. Screens must come from make so that
 * they land in made and write to the fixture's log.
 */
#include "platform/ui/NavigationStack.h"

#include "RecordingScreen.h"
#include "support/WaitUntil.h"

#include <QPointer>
#include <gtest/gtest.h>

using platform::NavigationStack;
using platform::Screen;

namespace {

// Gives the object names in the stack's order, so the expected lists read root first, with the top
// screen last.
QStringList names(const QList<Screen *> &screens)
{
    QStringList result;
    for (Screen *screen : screens)
        result.append(screen->objectName());
    return result;
}

// A shown stack holding A, B and C, with C on top and the log cleared.
class NavigationStackTest : public ::testing::Test
{
public:
    // The pushes are immediate, so the fixture starts settled; clearing the log then drops A's,
    // B's and C's own hooks, so each test sees only what it caused.
    void SetUp() override
    {
        stack = std::make_unique<NavigationStack>(make<RecordingScreen>("A"));
        stack->resize(375, 667);
        stack->show();
        stack->push(make<RecordingScreen>("B"), false);
        stack->push(make<RecordingScreen>("C"), false);
        log.clear();
    }

    // Keeps a QPointer per name, so a test can later tell from its going null whether the stack
    // deleted the screen; making a second screen under the same name replaces the earlier entry.
    template <typename T> Screen *make(const QString &name)
    {
        Screen *screen = new T(name, &log);
        screen->setObjectName(name);
        made.insert(name, screen);
        return screen;
    }

    // Shared by every RecordingScreen built here; each hook appends "name.hook", for example
    // "C.willDisappear".
    QStringList log;
    QHash<QString, QPointer<Screen>> made;
    std::unique_ptr<NavigationStack> stack;
};

TEST_F(NavigationStackTest, RootAppearsOnceOnFirstShow)
{
    QStringList rootLog;
    NavigationStack fresh(new RecordingScreen("R", &rootLog));
    // Building the stack must not load the root; loading waits for the first show.
    EXPECT_TRUE(rootLog.isEmpty());
    fresh.show();
    // The second show, after a hide, must add nothing: the root loads and appears once only.
    fresh.hide();
    fresh.show();
    EXPECT_EQ(rootLog, QStringList({"R.viewDidLoad", "R.willAppear", "R.didAppear"}));
}

// One operation on the fixture's A-B-C stack, with the hook log it must produce and the root-first
// names it must leave once any transition ends.
struct HookCase
{
    const char *name;
    std::function<void(NavigationStackTest &, NavigationStack &, bool animated)> operation;
    QStringList expectedLog;
    QStringList expectedScreens;
};

// Lets gtest name a parameter by its case name instead of printing the struct's raw bytes.
void PrintTo(const HookCase &hookCase, std::ostream *out)
{
    *out << hookCase.name;
}

class NavigationHookOrder : public NavigationStackTest,
                            public ::testing::WithParamInterface<std::tuple<HookCase, bool>>
{
};

TEST_P(NavigationHookOrder, CallsHooksInOrderAndDeletesPoppedScreens)
{
    const auto &[hookCase, animated] = GetParam();
    hookCase.operation(*this, *stack, animated);
    // An animated operation is still running when it returns, and an immediate one is already
    // done.
    EXPECT_EQ(stack->isTransitioning(), animated);
    // ASSERT stops the test if the transition never ends, since every check below needs a settled
    // stack.
    ASSERT_TRUE(waitUntil([&] { return !stack->isTransitioning(); }));

    EXPECT_EQ(log, hookCase.expectedLog);
    EXPECT_EQ(names(stack->screens()), hookCase.expectedScreens);
    Screen *top = stack->topScreen();
    EXPECT_TRUE(top->isVisible());
    EXPECT_EQ(top->geometry(), stack->rect());
    // Screens that left the stack are deleted; the ones still in it are not.
    EXPECT_TRUE(waitUntil([&] {
        // A screen fails the check when its pointer's nullness matches its presence in
        // expectedScreens, that is when it is gone but should stay, or stays but should be gone;
        // waitUntil allows the deletion to come after the operation returns.
        for (auto it = made.cbegin(); it != made.cend(); ++it)
            if (it.value().isNull() == hookCase.expectedScreens.contains(it.key()))
                return false;
        return true;
    }));
}

// In each log, only a new screen gets viewDidLoad, and it comes first; then the leaving screen's
// will, the arriving screen's will, the leaving screen's did and the arriving screen's did.
const HookCase hookCases[] = {
    {"Push",
     [](NavigationStackTest &test, NavigationStack &stack, bool animated) {
         stack.push(test.make<RecordingScreen>("D"), animated);
     },
     {"D.viewDidLoad", "C.willDisappear", "D.willAppear", "C.didDisappear", "D.didAppear"},
     {"A", "B", "C", "D"}},
    {"Pop",
     [](NavigationStackTest &, NavigationStack &stack, bool animated) { stack.pop(animated); },
     {"C.willDisappear", "B.willAppear", "C.didDisappear", "B.didAppear"},
     {"A", "B"}},
    // B, in between, was never visible: it gets no hooks and is deleted all the same.
    {"PopToRoot",
     [](NavigationStackTest &, NavigationStack &stack, bool animated) { stack.popToRoot(animated); },
     {"C.willDisappear", "A.willAppear", "C.didDisappear", "A.didAppear"},
     {"A"}},
    // A push asked during a running push completes that one first.
    {"PushDuringPush",
     [](NavigationStackTest &test, NavigationStack &stack, bool animated) {
         stack.push(test.make<RecordingScreen>("D"), animated);
         stack.push(test.make<RecordingScreen>("E"), animated);
     },
     {"D.viewDidLoad", "C.willDisappear", "D.willAppear", "C.didDisappear", "D.didAppear", "E.viewDidLoad",
      "D.willDisappear", "E.willAppear", "D.didDisappear", "E.didAppear"},
     {"A", "B", "C", "D", "E"}},
    {"PopDuringPush",
     [](NavigationStackTest &test, NavigationStack &stack, bool animated) {
         // D finishes appearing before the pop takes it away again, so C returns to the top and D
         // is deleted.
         stack.push(test.make<RecordingScreen>("D"), animated);
         stack.pop(animated);
     },
     {"D.viewDidLoad", "C.willDisappear", "D.willAppear", "C.didDisappear", "D.didAppear", "D.willDisappear",
      "C.willAppear", "D.didDisappear", "C.didAppear"},
     {"A", "B", "C"}},
};

// Names each instance from the case and the flag, for example PushAnimated or PopToRootImmediate.
INSTANTIATE_TEST_SUITE_P(Operations, NavigationHookOrder,
                         ::testing::Combine(::testing::ValuesIn(hookCases), ::testing::Bool()),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "Animated" : "Immediate");
                         });

TEST_F(NavigationStackTest, IgnoresPopsThatHaveNothingToPop)
{
    RecordingScreen stranger("X", &log);
    // A screen outside the stack, and the screen already on top, both leave nothing to pop: there
    // are no hooks and no change.
    stack->popTo(&stranger, false);
    stack->popTo(stack->topScreen(), false);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(names(stack->screens()), QStringList({"A", "B", "C"}));

    stack->popToRoot(false);
    log.clear();
    // With only the root left, pop does nothing.
    stack->pop(false);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(names(stack->screens()), QStringList({"A"}));
}

TEST_F(NavigationStackTest, ScreensKnowTheirStackAndFillIt)
{
    EXPECT_EQ(made.value("A")->navigationStack(), stack.get());
    stack->resize(414, 736);
    // Resizing the stack resizes every screen it holds, not only the one shown.
    for (Screen *screen : stack->screens())
        EXPECT_EQ(screen->size(), QSize(414, 736));
    // A screen that was never pushed reports no stack.
    EXPECT_EQ(RecordingScreen("loose", &log).navigationStack(), nullptr);
}

TEST_F(NavigationStackTest, ScreenDeletedFromOutsideLeavesTheStack)
{
    // Deleting the top screen directly, with no pop, must drop it from the list and show the
    // screen below.
    delete made.value("C");
    EXPECT_EQ(names(stack->screens()), QStringList({"A", "B"}));
    EXPECT_TRUE(stack->topScreen()->isVisible());
}

} // namespace
