#pragma once

#include "platform/ui/Prompt.h"

#include <QObject>
#include <QString>

class QImage;

namespace platform {

// Base of every screen's model: the ways a model tells the player something, named once for all screens.
// The screen binds them once (Screen::bindModel): info and error become the progress overlay's short
// messages, a prompt an alert whose buttons run the prompt's actions while the model lives, and loading the
// overlay's status with loadingText(), which holds back taps until it ends. The model knows nothing of how
// they look.
class ScreenModel : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // What the overlay says while a screen waits, unless the model names something else.
    static QString defaultLoadingText() { return QStringLiteral("Loading..."); }

    bool isLoading() const { return m_loading; }
    QString loadingText() const { return m_loadingText; }

    // Puts a picture the screen shows (a QR code held long) into the album, and tells the player how it went.
    void savePicture(const QImage &picture);

signals:
    // A short message that goes away by itself.
    void info(const QString &text);
    // The same for a failure.
    void error(const QString &text);
    // A question for the player; the tapped button's action answers it.
    void prompt(const platform::Prompt &prompt);
    // The question of that tag goes without an answer.
    void promptWithdrawn(int tag);
    // The screen starts or stops waiting; also sent, as true, when the text changes while it waits.
    void loadingChanged(bool loading);

protected:
    // Signals only a change of the state or of the text shown with it.
    void setLoading(bool loading, const QString &text = defaultLoadingText());
    // Sends a notice (Prompt::notice).
    void tell(const QString &title, const QString &message, Prompt::Closing closing = Prompt::Closing::Ok,
              int tag = 0)
    {
        emit prompt(Prompt::notice(title, message, closing, tag));
    }

private:
    bool m_loading = false;
    QString m_loadingText;
};

} // namespace platform
