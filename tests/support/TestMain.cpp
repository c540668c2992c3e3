// Entry point of every test executable: an offscreen QApplication in a fresh temporary HOME, so settings,
// keychain and data files never leak between test binaries or into the developer's own folders.
#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

std::vector<std::string> otherThreadNames()
{
    std::vector<std::string> names;
    const std::string self = std::to_string(gettid());
    std::error_code error;
    for (const auto &task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        if (task.path().filename() == self)
            continue;
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        names.push_back(name);
    }
    return names;
}

// The leak check runs as the process exits and stops every thread to read its stack; a thread that is still
// on its way out then (Qt lets its threads finish on their own after their last wait) can crash the checker.
// So the test main returns only once it is the last thread, or after a generous bound, naming the others.
void waitForOtherThreadsToEnd()
{
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!otherThreadNames().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    for (const std::string &name : otherThreadNames())
        std::fprintf(stderr, "test main: thread \"%s\" still runs at exit\n", name.c_str());
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home.path() + "/.cache").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", (home.path() + "/runtime").toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    int result = 0;
    {
        QApplication app(argc, argv);
        QCoreApplication::setOrganizationName("runquest");
        QCoreApplication::setApplicationName("runquest");
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
        // What the last test left to end (a reply it cut off: Qt closes its connection from the network
        // thread a moment later, and deletes it on this one) ends before the leak check, as the app's event
        // loop would have it.
        QEventLoop settle;
        QTimer::singleShot(300, &settle, &QEventLoop::quit);
        settle.exec();
        // The pool's idle threads (the raster engine's among them) would otherwise wait for work until exit.
        QThreadPool::globalInstance()->waitForDone();
    }
    waitForOtherThreadsToEnd();
    return result;
}
