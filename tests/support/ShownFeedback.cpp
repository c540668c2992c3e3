/*
 * Ties what the view shows to what the model emitted. shownAlert polls the visible alerts until
 * one appears. The two expect functions compare that alert, or the progress overlay, with the last
 * prompt, info or error a FeedbackRecorder heard. A test calls shownAlert first and passes its
 * result to expectShown.
 */
#include "support/ShownFeedback.h"

#include "platform/ui/Alert.h"
#include "platform/ui/ProgressHud.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

using platform::Alert;
using platform::ProgressHud;

Alert *shownAlert()
{
    // The list is read again after the wait, and its last alert is taken.
    return waitUntil([] { return !Alert::visibleAlerts().isEmpty(); }) ? Alert::visibleAlerts().last()
                                                                       : nullptr;
}

void expectShown(const Alert *alert, const FeedbackRecorder &told)
{
    // An ASSERT in a void function returns from it at once, so a null alert or an empty prompt
    // list never reaches the comparisons below.
    ASSERT_TRUE(alert) << "no alert shows";
    ASSERT_FALSE(told.prompts.isEmpty()) << "the model asked nothing";
    const platform::Prompt &prompt = told.prompts.last();
    EXPECT_EQ(alert->title(), prompt.title);
    EXPECT_EQ(alert->message(), prompt.message);
    EXPECT_EQ(alert->buttonTitles(), prompt.buttonTitles());
    EXPECT_EQ(alert->tag(), prompt.tag);
}

void expectShownMessage(const FeedbackRecorder &told)
{
    switch (ProgressHud::currentKind()) {
    case ProgressHud::Kind::Info:
        ASSERT_FALSE(told.infos.isEmpty()) << "an info the model did not tell";
        EXPECT_EQ(ProgressHud::currentText(), told.infos.last());
        break;
    case ProgressHud::Kind::Error:
        ASSERT_FALSE(told.errors.isEmpty()) << "an error the model did not tell";
        EXPECT_EQ(ProgressHud::currentText(), told.errors.last());
        break;
    // Any other overlay kind means the model must have told neither an info nor an error.
    default:
        EXPECT_TRUE(told.infos.isEmpty()) << "the info told does not show";
        EXPECT_TRUE(told.errors.isEmpty()) << "the error told does not show";
    }
}
