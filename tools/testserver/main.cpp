// The local REST server behind scripts/run: serves the route table on loopback until SIGINT or SIGTERM.
// Its first line on stdout is "listening on <base URL>", which is how a script learns the port.

#include "testserver/TestServerRoutes.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <limits>
#include <optional>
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
    // If the descriptor cannot be made, the process exits before Qt is set up.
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
    // With the default 0, the actual port is only known from the listening line printed later.
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port to listen on, 0 for any free one."),
                                        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption fixturesOption(QStringLiteral("fixtures"),
                                            QStringLiteral("Folder of fixture files."), QStringLiteral("DIR"),
                                            TestServerRoutes::defaultFixturesDir());
    // This option has no default value; an empty one leaves the folder choice to setUploadsFolder.
    const QCommandLineOption uploadsOption(
        QStringLiteral("uploads"),
        QStringLiteral("Folder the school runs' photos are stored in; a temporary one by default."),
        QStringLiteral("DIR"));
    const QCommandLineOption mapsOption(
        QStringLiteral("maps"), QStringLiteral("Folder of city map packages and their catalogue entries."),
        QStringLiteral("DIR"), CityMapRoutes::defaultMapsDir());
    const QCommandLineOption mapsRateOption(
        QStringLiteral("maps-rate"),
        QStringLiteral("Send city map packages at about this rate, 0 for full speed."),
        QStringLiteral("BYTES_PER_S"), QStringLiteral("0"));
    // This is a flag with no value, read only through isSet.
    const QCommandLineOption mapsNoRangesOption(
        QStringLiteral("maps-no-ranges"),
        QStringLiteral("Answer every city map package request with the whole package, as if resuming were "
                       "not supported."));
    const QCommandLineOption mapsCutAfterOption(
        QStringLiteral("maps-cut-after"),
        QStringLiteral("Close every city map package transfer after this many bytes, -1 never."),
        QStringLiteral("N"), QStringLiteral("-1"));
    parser.addOption(portOption);
    parser.addOption(fixturesOption);
    parser.addOption(uploadsOption);
    parser.addOption(mapsOption);
    parser.addOption(mapsRateOption);
    parser.addOption(mapsNoRangesOption);
    parser.addOption(mapsCutAfterOption);
    // process() also handles --help and exits on unknown options before any parsing below.
    parser.process(app);

    // Turns an option's text into an int within [lowest, highest], or prints why not and gives
    // nothing; for example, --port 70000 prints "invalid --port: 70000".
    const auto number = [&parser](const QCommandLineOption &option, int lowest,
                                  int highest) -> std::optional<int> {
        bool valid = false;
        const int value = parser.value(option).toInt(&valid);
        if (valid && value >= lowest && value <= highest)
            return value;
        std::fprintf(stderr, "invalid --%s: %s\n", qPrintable(option.names().constFirst()),
                     qPrintable(parser.value(option)));
        return std::nullopt;
    };
    const std::optional<int> port = number(portOption, 0, 65535);
    const std::optional<int> mapsRate = number(mapsRateOption, 0, std::numeric_limits<int>::max());
    const std::optional<int> mapsCutAfter = number(mapsCutAfterOption, -1, std::numeric_limits<int>::max());
    // All three options are checked before exiting, so each bad value gets its own message in one
    // run.
    if (!port || !mapsRate || !mapsCutAfter)
        return 1;
    TestServerRoutes routes;
    // Route logging goes to stderr, keeping stdout for the single listening line.
    routes.setLog([](const QString &line) { std::fprintf(stderr, "%s\n", line.toUtf8().constData()); });
    QString error;
    if (!routes.loadFixtures(parser.value(fixturesOption), &error)) {
        std::fprintf(stderr, "cannot load fixtures: %s\n", qPrintable(error));
        return 1;
    }

    routes.setUploadsFolder(parser.value(uploadsOption));
    // The map routes are replaced first and their behaviour is set after, so the settings land on
    // the new object.
    routes.maps() = CityMapRoutes(parser.value(mapsOption));
    // cutAfterBytes -1 never cuts, and bytesPerSecond 0 sends at full speed.
    routes.maps().setBehaviour({.honourRanges = !parser.isSet(mapsNoRangesOption),
                                .cutAfterBytes = *mapsCutAfter,
                                .bytesPerSecond = *mapsRate});

    // A port already in use shows up here as a server that is not listening, and the process
    // exits.
    FakeServer server(*port);
    if (!server.isListening()) {
        std::fprintf(stderr, "cannot listen on port %d\n", *port);
        return 1;
    }
    routes.install(server);
    // Each request is logged to stderr as method and target. Map downloads also show their Range
    // header, so resumed transfers can be seen.
    server.setRequestObserver([](const FakeServer::Request &request) {
        QByteArray line =
            (request.method + QLatin1Char(' ') + TestServerRoutes::loggedTarget(request.target)).toUtf8();
        // Where a resumed download starts.
        if (const QByteArray range = request.header("Range");
            !range.isEmpty() && request.path.startsWith("/maps/"))
            line += ' ' + range;
        std::fprintf(stderr, "%s\n", line.constData());
    });
    // The flush matters because stdout into a pipe is block-buffered, and a waiting script would
    // not see the line until exit.
    std::printf("listening on %s\n", qPrintable(server.baseUrl()));
    std::fflush(stdout);
    // These two lines go to stderr, so the listening line stays first on stdout.
    std::fprintf(stderr, "photos are stored in %s\n", qPrintable(routes.uploads().folder()));
    std::fprintf(stderr, "city maps from %s: %lld cities\n", qPrintable(parser.value(mapsOption)),
                 qlonglong(routes.maps().cityIds().size()));

    QSocketNotifier stopNotifier(signalFd, QSocketNotifier::Read);
    QObject::connect(&stopNotifier, &QSocketNotifier::activated, &app, [&] {
        signalfd_siginfo info;
        // Reading the siginfo consumes the pending signal; a short read only skips the message.
        if (read(signalFd, &info, sizeof info) == sizeof info)
            std::fprintf(stderr, "stopping on signal %u\n", info.ssi_signo);
        // quit() ends exec(), and main returns its result.
        QCoreApplication::quit();
    });
    return QCoreApplication::exec();
}
