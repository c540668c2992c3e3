#pragma once
// What a screen shows of its model's feedback, for the view tests that check it is what the model told.

#include "support/FeedbackRecorder.h"

namespace platform {
class Alert;
} // namespace platform

// The latest alert on screen, once one shows; nullptr when none shows in time.
platform::Alert *shownAlert();

// The alert shows the model's latest prompt as it was asked: its title, message, buttons and tag.
void expectShown(const platform::Alert *alert, const FeedbackRecorder &told);

// The progress overlay shows the model's latest info or error as it was told, or no message when the model
// told none.
void expectShownMessage(const FeedbackRecorder &told);
