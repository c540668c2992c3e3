#pragma once

#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

namespace platform {

// The progress overlay of the key window: one at a time, a new one replacing the old. A status (spinner and
// text) stays until dismiss() and holds back taps on the screens below; info, error and success messages
// show an icon and their text, let taps through, and go by themselves after a time that grows with the
// text's length. A message's lines are as even as they can be, so none is left holding a character alone.
class ProgressHud
{
public:
    enum class Kind
    {
        None,
        Status,
        Info,
        Error,
        Success
    };

    static void showWithStatus(const QString &text);
    static void showInfo(const QString &text);
    static void showError(const QString &text);
    static void showSuccess(const QString &text);
    static void dismiss();

    static bool isVisible();
    static QString currentText();
    static Kind currentKind();
    // The lines the text is drawn in, and the dark box in the overlay that holds the icon and the text; for
    // tests.
    static QStringList currentLines();
    static QRect currentBox();
    // The widest a line of text may be, in pixels.
    static constexpr int maximumLineWidth = 200;

    // How long a message of this text stays: 1.5 s, plus a little per character, at most 5 s.
    static int displayMilliseconds(const QString &text);

    // The overlay widget on screen, or nullptr; for screenshots and tests.
    static QWidget *overlay();

private:
    class Overlay;
    static void show(Kind kind, const QString &text);
    static QPointer<Overlay> &current();
};

} // namespace platform
