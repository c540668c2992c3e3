// The local REST server behind scripts/run: serves the route table on loopback until SIGINT or SIGTERM.
// Its first line on stdout is "listening on <base URL>", which is how a script learns the port.

#include "testserver/TestServerRoutes.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <sys/signalfd.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    // Blocked before any thread starts, so every thread inherits the mask and the signals arrive only
    // through the descriptor below, in the event loop, where shutting down is safe.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    const int signalFd = signalfd(-1, &stopSignals, SFD_CLOEXEC);
    if (signalFd < 0) {
        std::perror("signalfd");
        return 1;
    }

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("runquest_testserver"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local REST server for runquest"));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port to listen on, 0 for any free one."),
                                        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption fixturesOption(QStringLiteral("fixtures"),
                                            QStringLiteral("Folder of fixture files."), QStringLiteral("DIR"),
                                            TestServerRoutes::defaultFixturesDir());
    parser.addOption(portOption);
    parser.addOption(fixturesOption);
    parser.process(app);

    bool portValid = false;
    const int port = parser.value(portOption).toInt(&portValid);
    if (!portValid || port < 0 || port > 65535) {
        std::fprintf(stderr, "invalid port: %s\n", qPrintable(parser.value(portOption)));
        return 1;
    }
    TestServerRoutes routes;
    routes.setLog([](const QString &line) { std::fprintf(stderr, "%s\n", line.toUtf8().constData()); });
    QString error;
    if (!routes.loadFixtures(parser.value(fixturesOption), &error)) {
        std::fprintf(stderr, "cannot load fixtures: %s\n", qPrintable(error));
        return 1;
    }

    FakeServer server(port);
    if (!server.isListening()) {
        std::fprintf(stderr, "cannot listen on port %d\n", port);
        return 1;
    }
    routes.install(server);
    server.setRequestObserver([](const FakeServer::Request &request) {
        const QByteArray line =
            (request.method + QLatin1Char(' ') + TestServerRoutes::loggedTarget(request.target)).toUtf8();
        std::fprintf(stderr, "%s\n", line.constData());
    });
    std::printf("listening on %s\n", qPrintable(server.baseUrl()));
    std::fflush(stdout);

    QSocketNotifier stopNotifier(signalFd, QSocketNotifier::Read);
    QObject::connect(&stopNotifier, &QSocketNotifier::activated, &app, [&] {
        signalfd_siginfo info;
        if (read(signalFd, &info, sizeof info) == sizeof info)
            std::fprintf(stderr, "stopping on signal %u\n", info.ssi_signo);
        QCoreApplication::quit();
    });
    return QCoreApplication::exec();
}
