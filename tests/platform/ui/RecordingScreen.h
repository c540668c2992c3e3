#pragma once

#include "platform/ui/Screen.h"

#include <QStringList>

// A screen that writes each lifecycle hook it receives into a log shared by the screens of a test,
// as "A.willAppear", so a test compares the whole order at once.
class RecordingScreen : public platform::Screen
{
public:
    RecordingScreen(QString name, QStringList *log) : m_name(std::move(name)), m_log(log) {}

protected:
    void viewDidLoad() override { record("viewDidLoad"); }
    void viewWillAppear(bool) override { record("willAppear"); }
    void viewDidAppear(bool) override { record("didAppear"); }
    void viewWillDisappear(bool) override { record("willDisappear"); }
    void viewDidDisappear(bool) override { record("didDisappear"); }

private:
    void record(const char *hook) { m_log->append(m_name + '.' + QLatin1String(hook)); }

    QString m_name;
    QStringList *m_log;
};
