#pragma once

#include "platform/ui/Prompt.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

class QFrame;

namespace platform {

class Window;

// A modal question box over a dimmed key window: a title, a message and buttons. Two buttons sit side by
// side, first on the left; one or three and more are stacked. Tapping a button runs its action once, then the
// alert goes. A prompt's buttons each carry their own action; where a screen's behaviour reads the alert's
// tag and the button's index (0 is the first given), one callback takes both instead.
class Alert : public QWidget
{
    Q_OBJECT

public:
    using Callback = std::function<void(int tag, int buttonIndex)>;

    // Shows a new alert in the key window (or in a window of its own when there is none). When `context` is
    // given, the callback is dropped as soon as the context is destroyed, so a screen that is gone is never
    // called back.
    static Alert *show(const QString &title, const QString &message, const QStringList &buttons, int tag = 0,
                       QObject *context = nullptr, Callback callback = {});
    // A prompt, with its tag; the buttons' actions are dropped with `context` as the callback is.
    static Alert *show(const Prompt &prompt, QObject *context = nullptr);

    // The alerts on screen, oldest first.
    static QList<Alert *> visibleAlerts();

    QString title() const { return m_title; }
    QString message() const { return m_message; }
    QStringList buttonTitles() const { return m_buttonTitles; }
    int tag() const { return m_tag; }

    // What a tap on button `index` does; an index out of range, or an alert already answered, is ignored.
    void tapButton(int index);
    // Closes the alert without calling the callback.
    void dismissWithoutAction();

    ~Alert() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Alert(const QString &title, const QString &message, const QStringList &buttons, int tag);
    QFrame *buildBox();
    void placeBox();
    void takeDown();

    QString m_title;
    QString m_message;
    QStringList m_buttonTitles;
    int m_tag;
    Callback m_callback;
    QFrame *m_box = nullptr;
    QPointer<Window> m_host;
    bool m_closed = false;
};

} // namespace platform
