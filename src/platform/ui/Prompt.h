#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

// A question put to the player: a title, a message and buttons, each with what a tap on it does. A screen's
// model makes it and the screen shows it as an alert (Screen::bindModel). The tag names the question, so that
// the model can take it back unanswered (ScreenModel::promptWithdrawn).
struct Prompt
{
    struct Button
    {
        QString title;
        std::function<void()> action; // may be empty: the button only closes the question
    };

    QString title;
    QString message;
    QList<Button> buttons; // the first is drawn on the left, or on top
    int tag = 0;

    // The buttons of a notice, which only close it: most screens close theirs with "确定"; some with "取消",
    // or offer both.
    enum class Closing
    {
        Ok,
        Cancel,
        CancelOrOk
    };

    // The titles most questions' buttons carry.
    static QString okTitle() { return QStringLiteral("确定"); }
    static QString cancelTitle() { return QStringLiteral("取消"); }

    // A message the player only reads and closes.
    static Prompt notice(const QString &title, const QString &message, Closing closing = Closing::Ok,
                         int tag = 0)
    {
        Prompt notice{.title = title, .message = message, .buttons = {}, .tag = tag};
        if (closing != Closing::Ok)
            notice.buttons.append({cancelTitle(), {}});
        if (closing != Closing::Cancel)
            notice.buttons.append({okTitle(), {}});
        return notice;
    }

    QStringList buttonTitles() const
    {
        QStringList titles;
        for (const Button &button : buttons)
            titles.append(button.title);
        return titles;
    }
};

} // namespace platform
