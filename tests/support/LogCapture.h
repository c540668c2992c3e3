#pragma once
// Captures what the code under test logs through Qt's message handler, so a test can wait for a line or check
// that a line gives nothing away.

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Installs its handler when made and puts the previous one back when destroyed (captures nest: the innermost
// hears the lines). Lines may come from any thread (the FakeServer's, a network thread): recording and
// reading take a lock. Captured lines are not passed on to the console.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    // Every line logged since the capture began, oldest first.
    QStringList lines() const;
    // The lines of one kind only (QtWarningMsg: the warnings).
    QStringList lines(QtMsgType type) const;
    // All lines joined by newlines, for searching.
    QString text() const;

private:
    struct Line
    {
        QtMsgType type;
        QString message;
    };
    static void record(QtMsgType type, const QMessageLogContext &context, const QString &message);

    mutable QMutex m_mutex;
    QList<Line> m_lines;
    LogCapture *m_outer = nullptr;
    QtMessageHandler m_previous = nullptr;
};
