#include "platform/ui/NavigationStack.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "support/WaitUntil.h"

#include <QPointer>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using platform::NavigationStack;
using platform::Screen;
using platform::Segue;
using platform::Storyboard;

namespace {

// The values of the screens the table opens; each names its screen.
struct Middle
{
    static inline const QString screenIdentifier = QStringLiteral("middle");
};
struct Next
{
    static inline const QString screenIdentifier = QStringLiteral("next");
};
struct Unregistered
{
    static inline const QString screenIdentifier = QStringLiteral("unregistered");
};

QStringList names(const NavigationStack &stack)
{
    QStringList result;
    for (const Screen *screen : stack.screens())
        result.append(screen->storyboardIdentifier().isEmpty() ? screen->objectName()
                                                               : screen->storyboardIdentifier());
    return result;
}

// A shown stack of root, middle and top, all made by the storyboard, with top on top and nothing moving. The
// storyboard has a segue to "next" that pushes, and one with a performer of its own that only counts.
class ScreenNavigationTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        handedOver = 0;
        for (const char *plain : {"root", "top"})
            board.registerScreen(plain, [] { return new Screen; });
        board.registerScreen<Middle>([](const Middle &) { return new Screen; });
        board.registerScreen<Next>([](const Next &) { return new Screen; });
        board.registerSegue("toNext", "next");
        board.registerSegue("handOver", "next", [this](const Segue &segue) {
            ++handedOver;
            delete segue.destination;
        });

        stack = std::make_unique<NavigationStack>(board.instantiate("root"));
        stack->resize(375, 667);
        stack->show();
        stack->push(board.instantiate("middle", Middle{}), false);
        stack->push(board.instantiate("top"), false);
    }

    Screen *screen(const QString &identifier) const
    {
        for (Screen *screen : stack->screens())
            if (screen->storyboardIdentifier() == identifier || screen->objectName() == identifier)
                return screen;
        return nullptr;
    }
    bool settled() const
    {
        return waitUntil([&] { return !stack->isTransitioning(); });
    }

    Storyboard board;
    std::unique_ptr<NavigationStack> stack;
    int handedOver = 0;
};

struct Situation
{
    const char *name;
    // Brings the stack into the situation and gives the screen that asks.
    std::function<Screen *(ScreenNavigationTest &)> asker;
    // Whether the asker's pushes (pushScreen, performSegueWith, replaceTopScreens), its segue with a
    // performer and its pops (popScreen, popToRootScreen) run.
    bool pushes;
    bool performerSegue;
    bool pops;
};

void PrintTo(const Situation &situation, std::ostream *out)
{
    *out << situation.name;
}

struct Operation
{
    const char *name;
    // Asks for the navigation; gives whether the call says it ran, for the calls that say so.
    std::function<std::optional<bool>(Screen &asker)> ask;
    bool Situation::*expectation;
};

const Operation operations[] = {
    {"pushScreen", [](Screen &asker) { return asker.pushScreen(Next{}) != nullptr; }, &Situation::pushes},
    {"performSegueWith", [](Screen &asker) { return asker.performSegueWith("toNext", Next{}); },
     &Situation::pushes},
    {"replaceTopScreens", [](Screen &asker) { return asker.replaceTopScreens(2, Next{}) != nullptr; },
     &Situation::pushes},
    {"performSegueWith a performer", [](Screen &asker) { return asker.performSegueWith("handOver", Next{}); },
     &Situation::performerSegue},
    {"popScreen",
     [](Screen &asker) {
         asker.popScreen();
         return std::optional<bool>();
     },
     &Situation::pops},
    {"popToRootScreen",
     [](Screen &asker) {
         asker.popToRootScreen();
         return std::optional<bool>();
     },
     &Situation::pops},
};

class ScreenNavigationRefusal : public ScreenNavigationTest, public ::testing::WithParamInterface<Situation>
{
};

// Every row asks each operation of a stack brought into the situation afresh, and compares the stack once
// everything has settled with the stack of the same situation left alone: a refused operation leaves no
// trace, now or when the slide under way ends (it is ignored, not queued).
TEST_P(ScreenNavigationRefusal, NavigationRunsOnlyFromTheStillTopScreen)
{
    const Situation &situation = GetParam();
    for (const Operation &operation : operations) {
        SCOPED_TRACE(operation.name);
        SetUp();
        Screen *asker = situation.asker(*this);
        ASSERT_TRUE(asker);
        std::unique_ptr<Screen> loose(asker->navigationStack() ? nullptr : asker);
        EXPECT_EQ(asker->canPushNow(), situation.pushes);
        const std::optional<bool> said = operation.ask(*asker);
        ASSERT_TRUE(settled());
        const QStringList after = names(*stack);
        const int handedOverAfter = handedOver;
        loose.reset();

        SetUp();
        std::unique_ptr<Screen> untouched(situation.asker(*this));
        if (untouched->navigationStack())
            untouched.release();
        ASSERT_TRUE(settled());
        const bool ran = after != names(*stack) || handedOverAfter > 0;

        const bool expected = situation.*operation.expectation;
        EXPECT_EQ(ran, expected) << "stack after: " << after.join(", ").toStdString();
        if (said) {
            EXPECT_EQ(*said, expected) << "the call says whether it ran";
        }
    }
}

const Situation situations[] = {
    {.name = "OnTopAndStill",
     .asker = [](ScreenNavigationTest &test) { return test.screen("top"); },
     .pushes = true,
     .performerSegue = true,
     .pops = true},
    {.name = "Covered",
     .asker = [](ScreenNavigationTest &test) { return test.screen("middle"); },
     .pushes = false,
     .performerSegue = false,
     .pops = false},
    // A pop asked by the screen sliding in completes the slide first, as the stack's own pops do.
    {.name = "SlidingIn",
     .asker =
         [](ScreenNavigationTest &test) {
             Screen *arriving = test.board.instantiate("next", Next{});
             test.stack->push(arriving, true);
             return arriving;
         },
     .pushes = false,
     .performerSegue = false,
     .pops = true},
    {.name = "ComingBackOnTop",
     .asker =
         [](ScreenNavigationTest &test) {
             test.stack->pop(true);
             return test.screen("middle");
         },
     .pushes = false,
     .performerSegue = false,
     .pops = true},
    {.name = "PoppedAndSlidingOut",
     .asker =
         [](ScreenNavigationTest &test) {
             Screen *leaving = test.screen("top");
             test.stack->pop(true);
             return leaving;
         },
     .pushes = false,
     .performerSegue = false,
     .pops = false},
    // Only a segue with a performer of its own needs no stack.
    {.name = "InNoStack",
     .asker = [](ScreenNavigationTest &test) { return test.board.instantiate("top"); },
     .pushes = false,
     .performerSegue = true,
     .pops = false},
    // A screen made in code has no storyboard to make the next screen, but may pop.
    {.name = "MadeInCode",
     .asker =
         [](ScreenNavigationTest &test) {
             auto *made = new Screen;
             made->setObjectName("inCode");
             test.stack->push(made, false);
             return made;
         },
     .pushes = false,
     .performerSegue = false,
     .pops = true},
};

INSTANTIATE_TEST_SUITE_P(Situations, ScreenNavigationRefusal, ::testing::ValuesIn(situations),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ScreenNavigationTest, PushTakesTheScreenItsArgumentsName)
{
    Screen *pushed = screen("top")->pushScreen(Next{});
    ASSERT_TRUE(pushed);
    EXPECT_EQ(pushed->storyboardIdentifier(), "next");
    ASSERT_TRUE(settled());
    EXPECT_EQ(names(*stack), QStringList({"root", "middle", "top", "next"}));

    EXPECT_EQ(pushed->pushScreen(Unregistered{}), nullptr);
    EXPECT_FALSE(stack->isTransitioning());
}

TEST_F(ScreenNavigationTest, ReplacingPutsTheNewScreenInPlaceOfTheTopOnes)
{
    Screen *next = screen("top")->replaceTopScreens(2, Next{});
    ASSERT_TRUE(next);
    EXPECT_TRUE(stack->isTransitioning()) << "the new screen slides in";
    ASSERT_TRUE(settled());
    EXPECT_EQ(names(*stack), QStringList({"root", "next"}));

    EXPECT_EQ(next->replaceTopScreens(2, Next{}), nullptr) << "the root stays";
    EXPECT_EQ(next->replaceTopScreens(1, Unregistered{}), nullptr);
    ASSERT_TRUE(settled());
    EXPECT_EQ(names(*stack), QStringList({"root", "next"}));
}

TEST_F(ScreenNavigationTest, PopsToTheLowestScreenItsArgumentsOpened)
{
    screen("top")->pushScreen(Middle{});
    ASSERT_TRUE(settled());
    Screen *lowest = screen("middle");
    EXPECT_EQ(stack->topScreen()->popToScreen<Unregistered>(), nullptr);
    EXPECT_EQ(names(*stack), QStringList({"root", "middle", "top", "middle"}));

    EXPECT_EQ(stack->topScreen()->popToScreen<Middle>(), lowest);
    ASSERT_TRUE(settled());
    EXPECT_EQ(names(*stack), QStringList({"root", "middle"}));
}

} // namespace
