#pragma once
// What a screen's model told the player, in order, for tests that drive a model without its screen.

#include "platform/ui/Prompt.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <optional>

namespace platform {
class ScreenModel;
} // namespace platform

// Listens to its models for as long as each lives.
class FeedbackRecorder
{
public:
    FeedbackRecorder() = default;
    explicit FeedbackRecorder(const platform::ScreenModel *model) { listenTo(model); }
    FeedbackRecorder(const FeedbackRecorder &) = delete;
    FeedbackRecorder &operator=(const FeedbackRecorder &) = delete;

    QStringList infos;
    QStringList errors;
    QList<platform::Prompt> prompts;
    // The tags of the prompts withdrawn.
    QList<int> withdrawn;
    // Each loading change, with its text ("" when it ended).
    QStringList loading;

    void listenTo(const platform::ScreenModel *model);

    // The messages of the prompts, in order.
    QStringList messages() const;
    // The latest prompt of that tag, if one was asked.
    std::optional<platform::Prompt> lastPrompt(int tag = 0) const;
    // Taps button `index` of the latest prompt of that tag, as the player would; false when there is no
    // such prompt or button. A button without an action only closes the prompt.
    bool answer(int tag, int index) const;
    // Forgets everything heard so far.
    void clear();

private:
    QObject m_context;
};
