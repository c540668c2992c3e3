#include "LogCapture.h"

namespace {

// Guards which capture is current, so a line logged on another thread while a capture ends goes either to
// that capture, still whole, or to none.
QMutex &currentLock()
{
    static QMutex lock;
    return lock;
}

LogCapture *&current()
{
    static LogCapture *capture = nullptr;
    return capture;
}

} // namespace

LogCapture::LogCapture()
{
    QMutexLocker lock(&currentLock());
    m_outer = current();
    current() = this;
    m_previous = qInstallMessageHandler(&LogCapture::record);
}

LogCapture::~LogCapture()
{
    QMutexLocker lock(&currentLock());
    qInstallMessageHandler(m_previous);
    current() = m_outer;
}

QStringList LogCapture::lines() const
{
    QMutexLocker lock(&m_mutex);
    QStringList all;
    for (const Line &line : m_lines)
        all.append(line.message);
    return all;
}

QStringList LogCapture::lines(QtMsgType type) const
{
    QMutexLocker lock(&m_mutex);
    QStringList chosen;
    for (const Line &line : m_lines)
        if (line.type == type)
            chosen.append(line.message);
    return chosen;
}

QString LogCapture::text() const
{
    return lines().join(u'\n');
}

void LogCapture::record(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    QMutexLocker lock(&currentLock());
    if (LogCapture *capture = current()) {
        QMutexLocker linesLock(&capture->m_mutex);
        capture->m_lines.append({type, message});
    }
}
