/*
 * Tests the storyboard, which maps identifiers to screen factories and segue identifiers to
 * destination screens. Screens are made directly, as the initial screen, or through a segue. Some
 * factories take one typed argument, and those screens are made only from a value of exactly that
 * type. A segue first asks its source screen to prepare and then either pushes the destination
 * onto the source's navigation stack or hands it to a custom performer. The fixture's "detail"
 * factory records every screen it makes, so tests can count what a segue built.
 */
#include "platform/ui/Storyboard.h"

#include "platform/ui/NavigationStack.h"
#include "platform/ui/Screen.h"
#include "support/WaitUntil.h"

#include <QPointer>
#include <gtest/gtest.h>
#include <optional>

using platform::NavigationStack;
using platform::Screen;
using platform::Segue;
using platform::Storyboard;

namespace {

// Remembers what it was asked to prepare.
class SourceScreen : public Screen
{
public:
    // Stores the segue and sender, so an empty `prepared` afterwards means this screen was never
    // asked to prepare.
    void prepareForSegue(const Segue &segue, QObject *sender) override
    {
        prepared = segue;
        preparedSender = sender;
    }
    std::optional<Segue> prepared;
    // Kept only for comparison with the sender passed in and never dereferenced.
    QObject *preparedSender = nullptr;
};

// Works on the main storyboard, emptied before and after each test; counts the screens its factory makes.
class StoryboardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Clearing first leaves "detail" as the only entry at the start of every test, whatever an
        // earlier test registered.
        board.clear();
        board.registerScreen("detail", [this] {
            auto *screen = new Screen;
            // QPointer entries turn null if a made screen is deleted, so the fixture can count
            // screens without owning them.
            detailsMade.append(screen);
            return screen;
        });
    }
    void TearDown() override { board.clear(); }

    Storyboard board;
    QList<QPointer<Screen>> detailsMade;
};

// A screen that takes arguments is made from a value of their type only, directly or by a segue.
TEST_F(StoryboardTest, ScreensWithArgumentsAreMadeFromThoseArgumentsOnly)
{
    struct Arguments
    {
        QString title;
    };
    board.registerScreen<Arguments>("titled", [](const Arguments &arguments) {
        auto *screen = new Screen;
        screen->setWindowTitle(arguments.title);
        return screen;
    });
    // The directly made screen belongs to no stack, so the test owns it and frees it through the
    // unique_ptr.
    std::unique_ptr<Screen> made(board.instantiate("titled", Arguments{"跑步"}));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->windowTitle(), "跑步");
    EXPECT_EQ(made->storyboardIdentifier(), "titled");
    // Without arguments, or with a QString rather than Arguments, the argument-taking factory is
    // not called and instantiate returns null.
    EXPECT_EQ(board.instantiate("titled"), nullptr);
    EXPECT_EQ(board.instantiate("titled", QString("跑步")), nullptr);
    EXPECT_EQ(board.instantiate("detail", Arguments{"跑步"}), nullptr)
        << "a screen without arguments takes none";

    board.registerSegue("toTitled", "titled");
    NavigationStack stack(new SourceScreen);
    stack.show();
    // The segue to "titled" has no argument to make its screen from, so it fails and returns
    // false.
    EXPECT_FALSE(board.performSegue("toTitled", stack.topScreen()));
    EXPECT_TRUE(board.performSegue("toTitled", stack.topScreen(), Arguments{"集结令"}));
    // The push runs as a transition, so the test waits for it to end before reading the new top
    // screen's title.
    ASSERT_TRUE(waitUntil([&] { return !stack.isTransitioning(); }));
    EXPECT_EQ(stack.topScreen()->windowTitle(), "集结令");
}

TEST_F(StoryboardTest, InstantiatesRegisteredScreensOnly)
{
    board.setInitialIdentifier("detail");
    std::unique_ptr<Screen> initial(board.instantiateInitial());
    ASSERT_NE(initial, nullptr);
    EXPECT_EQ(initial->storyboardIdentifier(), "detail");
    EXPECT_TRUE(board.hasScreen("detail"));

    EXPECT_FALSE(board.hasScreen("missing"));
    EXPECT_EQ(board.instantiate("missing"), nullptr);
    board.registerScreen("empty", [] { return nullptr; });
    EXPECT_EQ(board.instantiate("empty"), nullptr);
}

TEST_F(StoryboardTest, SeguePreparesThenPushesTheDestination)
{
    board.registerScreen("source", [] { return new SourceScreen; });
    // The cast holds because the "source" factory always returns a SourceScreen.
    auto *source = static_cast<SourceScreen *>(board.instantiate("source"));
    NavigationStack stack(source);
    stack.show();
    board.registerSegue("toDetail", "detail");
    QObject button;

    // The screen's own performSegue is expected to reach the "toDetail" segue registered on the
    // board, with the button passed along as sender.
    source->performSegue("toDetail", &button);

    ASSERT_EQ(detailsMade.size(), 1);
    Screen *destination = detailsMade.first();
    ASSERT_TRUE(source->prepared.has_value());
    EXPECT_EQ(source->prepared->identifier, "toDetail");
    EXPECT_EQ(source->prepared->source, source);
    EXPECT_EQ(source->prepared->destination, destination);
    EXPECT_EQ(source->preparedSender, &button);
    // The destination is already the top screen here, even though the slide may still be running,
    // which the wait below lets finish.
    EXPECT_EQ(stack.topScreen(), destination);
    EXPECT_EQ(destination->storyboardIdentifier(), "detail");
    EXPECT_TRUE(waitUntil([&] { return !stack.isTransitioning(); }));
}

TEST_F(StoryboardTest, CustomPerformerRunsInsteadOfAPush)
{
    SourceScreen source; // in no stack: a performer needs none
    std::optional<Segue> performed;
    board.registerSegue("login", "detail", [&](const Segue &segue) {
        EXPECT_TRUE(source.prepared.has_value()); // prepared before it is performed
        performed = segue;
    });

    EXPECT_TRUE(board.performSegue("login", &source));

    ASSERT_TRUE(performed.has_value());
    ASSERT_EQ(detailsMade.size(), 1);
    EXPECT_EQ(performed->identifier, "login");
    EXPECT_EQ(performed->source, &source);
    EXPECT_EQ(performed->destination, detailsMade.first());
    delete performed->destination; // the performer owns it
}

TEST_F(StoryboardTest, SegueThatCannotRunChangesNothing)
{
    // The stack takes this screen, while `loose` below lives on the test's frame and is in no
    // stack.
    auto *source = new SourceScreen;
    NavigationStack stack(source);
    stack.show();
    SourceScreen loose;
    board.registerSegue("toMissing", "missing");
    board.registerSegue("toDetail", "detail");

    // These four cases fail for different reasons: the identifier is unknown, the destination is
    // not registered, the source is in no stack and the segue has no performer, or the source is
    // null. Each returns false before anything is prepared or made, as the checks that follow
    // show.
    EXPECT_FALSE(board.performSegue("unknown", source));
    EXPECT_FALSE(board.performSegue("toMissing", source));
    EXPECT_FALSE(board.performSegue("toDetail", &loose));
    EXPECT_FALSE(board.performSegue("toDetail", nullptr));

    EXPECT_FALSE(source->prepared.has_value());
    EXPECT_FALSE(loose.prepared.has_value());
    // The stack is unchanged and holds only its first screen.
    EXPECT_EQ(stack.screens(), QList<Screen *>({source}));
    EXPECT_TRUE(detailsMade.isEmpty());
}

} // namespace
