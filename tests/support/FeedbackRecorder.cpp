/*
 * Records each signal a ScreenModel emits into the public lists, in the order they arrive, and
 * lets a test read prompts back and answer them as the player would. listenTo uses m_context as
 * the receiver context, so every connection ends when either the model or the recorder is
 * destroyed. lastPrompt finds the newest prompt of a tag, and answer runs one of its buttons.
 * clear empties the lists but keeps the connections.
 */
#include "support/FeedbackRecorder.h"

#include "platform/ui/ScreenModel.h"

using platform::Prompt;
using platform::ScreenModel;

void FeedbackRecorder::listenTo(const ScreenModel *model)
{
    QObject::connect(model, &ScreenModel::info, &m_context,
                     [this](const QString &text) { infos.append(text); });
    QObject::connect(model, &ScreenModel::error, &m_context,
                     [this](const QString &text) { errors.append(text); });
    QObject::connect(model, &ScreenModel::prompt, &m_context,
                     [this](const Prompt &prompt) { prompts.append(prompt); });
    QObject::connect(model, &ScreenModel::promptWithdrawn, &m_context,
                     [this](int tag) { withdrawn.append(tag); });
    // The signal's flag is ignored; the model's loadingText is read at the moment of the change.
    QObject::connect(model, &ScreenModel::loadingChanged, &m_context,
                     [this, model](bool) { loading.append(model->loadingText()); });
}

QStringList FeedbackRecorder::messages() const
{
    QStringList messages;
    for (const Prompt &prompt : prompts)
        messages.append(prompt.message);
    return messages;
}

std::optional<Prompt> FeedbackRecorder::lastPrompt(int tag) const
{
    // Walks from the newest prompt back, so a tag that was asked twice yields its later prompt.
    for (auto prompt = prompts.crbegin(); prompt != prompts.crend(); ++prompt)
        if (prompt->tag == tag)
            return *prompt;
    return std::nullopt;
}

bool FeedbackRecorder::answer(int tag, int index) const
{
    const std::optional<Prompt> prompt = lastPrompt(tag);
    // A missing prompt or an index outside 0 .. size-1 returns false without running anything;
    // index 2 on a two-button prompt is refused.
    if (!prompt || index < 0 || index >= prompt->buttons.size())
        return false;
    // The prompt is a copy, so an action that makes the model ask again, appending to prompts,
    // leaves it intact. An empty action still counts as a tap and returns true.
    if (const std::function<void()> &action = prompt->buttons.at(index).action)
        action();
    return true;
}

void FeedbackRecorder::clear()
{
    infos.clear();
    errors.clear();
    prompts.clear();
    withdrawn.clear();
    loading.clear();
}
