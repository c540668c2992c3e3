#pragma once

#include <QWidget>

class QLabel;

// A toast: a short message in the middle of the window that rises a little, stays a moment and fades away
// by itself, about 1.8 s in all. The user of the toast sets its text on contentLabel().
class MessageView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int riseMs = 400;
    static constexpr double stillSeconds = 0.8;
    static constexpr int fadeMs = 600;

    explicit MessageView(const QRect &frame);

    QLabel *contentLabel() const { return m_contentLabel; }

    // Centres the toast on the key window and runs its whole course there; the toast then deletes itself.
    void show();
    // Fades the toast to 0.2 over 0.6 s, then takes it away.
    void shanchu();
    // Takes the toast away at once.
    void deleteView();

private:
    QLabel *m_contentLabel;
};
