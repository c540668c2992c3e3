/*
 * Tests CityMapRoutes, which serves a maps folder through a FakeServer: a catalogue at
 * /maps/catalogue and each package at /maps/<cityId>-<version>.rqmap, with resumes and behaviours
 * that cut or slow transfers. The fixture writes the folder and then installs the routes. fetch
 * reads each reply into a Transfer, so status, headers, body and truncation can be compared case
 * by case. The testserver program is also run as its own process to check its options and its log.
 */
#include "testserver/CityMapRoutes.h"

#include "JsonGet.h"
#include "support/FakeServer.h"
#include "support/TestFiles.h"
#include "support/TestPaths.h"
#include "support/WaitUntil.h"

#include <QFile>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The outcome of one GET as fetch reads it; status stays 0 when no HTTP status arrived.
struct Transfer
{
    int status = 0;
    QByteArray contentRange;
    QByteArray acceptRanges;
    QByteArray body; // every byte that arrived, also from a transfer cut off
    bool failed = false;
    // Fewer bytes came than the reply announced. The network layer reports most such transfers as failed,
    // but not every one: a connection closed right after the last byte sent may end the reply without error.
    bool cut = false;
};

// Blocks in waitUntil while the reply runs and deletes the reply on return; a timeout is reported
// as a test failure, but the Transfer is still returned.
Transfer fetch(QNetworkAccessManager &manager, const QString &url, const QByteArray &range = {})
{
    QNetworkRequest request(QUrl::fromEncoded(url.toUtf8(), QUrl::StrictMode));
    if (!range.isEmpty())
        request.setRawHeader("Range", range);
    const std::unique_ptr<QNetworkReply> reply(manager.get(request));
    Transfer transfer;
    // Draining the reply on each readyRead keeps the bytes that arrived even when the reply later
    // ends in an error.
    QObject::connect(reply.get(), &QNetworkReply::readyRead, [&] { transfer.body += reply->readAll(); });
    EXPECT_TRUE(waitUntil([&] { return reply->isFinished(); })) << qPrintable(url);
    // Picks up bytes still buffered when the reply finished without a further readyRead.
    transfer.body += reply->readAll();
    transfer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    transfer.contentRange = reply->rawHeader("Content-Range");
    transfer.acceptRanges = reply->rawHeader("Accept-Ranges");
    transfer.failed = reply->error() != QNetworkReply::NoError;
    const QByteArray announced = reply->rawHeader("Content-Length");
    // A 416 fails the reply but is an answer, not a cut. Any other error counts as a cut, as does
    // a body shorter than Content-Length, such as 2500 of 5000 bytes.
    transfer.cut = (transfer.failed && transfer.status != 416) ||
                   (!announced.isEmpty() && transfer.body.size() < announced.toLongLong());
    return transfer;
}

// Bytes that differ from one offset to the next, so a shifted or repeated piece shows.
QByteArray packageBytes(int size, int seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251 + seed) & 0xff);
    return bytes;
}

// The entry as the folder's .json files hold it; any bytes may be given, so an entry can describe
// bytes other than those served.
QJsonObject entryFor(int cityId, const QString &name, int version, const QByteArray &bytes)
{
    return {
        {"cityId", cityId},
        {"cityName", name},
        {"version", version},
        {"size", bytes.size()},
        {"sha256", QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())}};
}

// A maps folder as the package tool leaves it, plus an entry whose package is missing and a stray file.
class CityMapRoutesTest : public ::testing::Test
{
protected:
    // Shenzhen and Beijing get a package and an entry, 310000 gets an entry only, and cities.json
    // is a stray file. The routes are made only after every file is written.
    void SetUp() override
    {
        writeFile(folder.filePath("440300.rqmap"), shenzhen);
        writeFile(folder.filePath("440300.json"), QJsonDocument(shenzhenEntry).toJson());
        writeFile(folder.filePath("110000.rqmap"), beijing);
        writeFile(folder.filePath("110000.json"), QJsonDocument(beijingEntry).toJson());
        // This package never exists, so its city must not be listed and its path must give 404.
        writeFile(folder.filePath("310000.json"), QJsonDocument(entryFor(310000, "上海", 1, "x")).toJson());
        writeFile(folder.filePath("cities.json"), "[]");
        routes = std::make_unique<CityMapRoutes>(folder.path());
        routes->install(server);
    }

    QString url(const char *path) const { return server.baseUrl() + QLatin1String(path); }

    QTemporaryDir folder;
    const QByteArray shenzhen = packageBytes(5000, 1);
    const QByteArray beijing = packageBytes(3000, 2);
    const QJsonObject shenzhenEntry = entryFor(440300, "深圳", 1, shenzhen);
    const QJsonObject beijingEntry = entryFor(110000, "北京", 3, beijing);
    // Members are destroyed in reverse order: the manager, then the server, then the routes, and
    // the folder last.
    std::unique_ptr<CityMapRoutes> routes;
    FakeServer server;
    QNetworkAccessManager manager;
};

// The catalogue adds a url to each entry; the entry is taken by value, so the fixture's own copy
// stays as it was.
QJsonObject withUrl(QJsonObject entry, const QString &url)
{
    entry.insert("url", url);
    return entry;
}

TEST_F(CityMapRoutesTest, CatalogueListsTheFoldersEntriesByCityWithTheirPackagePaths)
{
    // The ids come in ascending order and leave out the entry without a package and cities.json.
    EXPECT_EQ(routes->cityIds(), QList<int>({110000, 440300}));
    const QJsonObject catalogue = getJson(manager, url("/maps/catalogue"));
    // Each url carries the entry's version: Beijing's version 3 gives /maps/110000-3.rqmap.
    EXPECT_EQ(catalogue,
              QJsonObject({{"cities", QJsonArray{withUrl(beijingEntry, "/maps/110000-3.rqmap"),
                                                 withUrl(shenzhenEntry, "/maps/440300-1.rqmap")}}}));
    EXPECT_EQ(fetch(manager, url("/maps/110000-3.rqmap")).body, beijing);

    // A folder that does not exist yields no cities rather than an error.
    EXPECT_TRUE(CityMapRoutes(folder.filePath("nowhere")).cityIds().isEmpty());
}

TEST_F(CityMapRoutesTest, PackagesAnswerAResumeWithTheTailAndAnyOtherRangeWithTheWhole)
{
    struct Case
    {
        bool honourRanges;
        QByteArray range;
        int status;
        QByteArray contentRange;
        qsizetype from; // the body is the package from here on; -1: no body
    };
    // (A Range httplib cannot parse, such as another unit, gets its 416 before any route runs.)
    // clang-format off
    const QList<Case> cases = {
        {true,  "",                   200, "",                     0},
        {true,  "bytes=0-",           206, "bytes 0-4999/5000",    0},
        {true,  "bytes=1234-",        206, "bytes 1234-4999/5000", 1234},
        {true,  "bytes=4999-",        206, "bytes 4999-4999/5000", 4999},
        {true,  "bytes=5000-",        416, "bytes */5000",         -1},
        {true,  "bytes=5005-",        416, "bytes */5000",         -1},
        {true,  "bytes=-100",         200, "",                     0},
        {true,  "bytes=0-99",         200, "",                     0},
        {true,  "bytes=0-1,100-",     200, "",                     0},
        {false, "bytes=1234-",        200, "",                     0},
        {false, "bytes=5005-",        200, "",                     0},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.range.constData() << (c.honourRanges ? "" : " without ranges"));
        // The behaviour is set before each fetch; the unnamed fields keep their defaults.
        routes->setBehaviour({.honourRanges = c.honourRanges});
        const Transfer transfer = fetch(manager, url("/maps/440300-1.rqmap"), c.range);
        EXPECT_EQ(transfer.status, c.status);
        EXPECT_EQ(transfer.contentRange, c.contentRange);
        EXPECT_EQ(transfer.body, c.from < 0 ? QByteArray() : shenzhen.mid(c.from));
        // Accept-Ranges tells a client whether a resume can work at all.
        EXPECT_EQ(transfer.acceptRanges, c.honourRanges ? "bytes" : "none");
        // Only the 416 rows fail at the network layer; a 206 counts as a success.
        EXPECT_EQ(transfer.failed, c.status == 416);
    }
}

TEST_F(CityMapRoutesTest, OnlyTheListedVersionOfAKnownCityIsServed)
{
    // Each path differs from the one served in a single way: another version, an unknown city, an
    // entry without a package, a leading zero, an added suffix, no version, the entry file, an
    // encoded parent step, a sub-path, or an unknown ten-digit id.
    for (const char *path :
         {"/maps/440300-2.rqmap", "/maps/440300-0.rqmap", "/maps/999-1.rqmap", "/maps/310000-1.rqmap",
          "/maps/0440300-1.rqmap", "/maps/440300-01.rqmap", "/maps/440300-1.rqmap.part", "/maps/440300.rqmap",
          "/maps/440300.json", "/maps/..%2F440300.rqmap", "/maps/440300-1.rqmap/x",
          "/maps/1234567890-1.rqmap"}) {
        const Transfer transfer = fetch(manager, url(path));
        EXPECT_EQ(transfer.status, 404) << path;
        // The body check also catches a 404 that carries the package as its body.
        EXPECT_NE(transfer.body, shenzhen) << path;
    }
}

TEST_F(CityMapRoutesTest, BehaviourCutsAndSlowsEveryPackageTransferFromTheNextRequestOn)
{
    struct Case
    {
        CityMapRoutes::Behaviour behaviour;
        QByteArray range;
        qsizetype from;
        qsizetype length;
        bool cut;
    };
    // clang-format off
    const QList<Case> cases = {
        {{.cutAfterBytes = 2500},                           "",            0,    2500, true},
        {{.cutAfterBytes = 0},                              "",            0,    0,    true},
        {{.cutAfterBytes = 2500},                           "bytes=1000-", 1000, 2500, true},
        {{.cutAfterBytes = 2500},                           "bytes=4000-", 4000, 1000, false},
        {{.honourRanges = false, .cutAfterBytes = 100},     "bytes=1000-", 0,    100,  true},
        {{.bytesPerSecond = 1024000},                       "",            0,    5000, false},
        {{.bytesPerSecond = 1024000},                       "bytes=100-",  100,  4900, false},
        {{.cutAfterBytes = 2100, .bytesPerSecond = 1024000}, "bytes=10-",  10,   2100, true},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "cut after " << c.behaviour.cutAfterBytes << " at "
                                        << c.behaviour.bytesPerSecond << " B/s, " << c.range.constData());
        // cutAfterBytes counts body bytes from where the range starts: 2500 after bytes=1000-
        // gives offsets 1000..3499, while bytes=4000- has only 1000 bytes left, so nothing is cut.
        // A count of 0 cuts before the first byte. Without ranges the count starts at offset 0
        // whatever was asked. bytesPerSecond only slows the transfer, so the body stays whole.
        routes->setBehaviour(c.behaviour);
        const Transfer transfer = fetch(manager, url("/maps/440300-1.rqmap"), c.range);
        // mid stops at the package's end, so the bytes=4000- row expects exactly its 1000 bytes.
        EXPECT_EQ(transfer.body, shenzhen.mid(c.from, c.length));
        EXPECT_EQ(transfer.cut, c.cut);
        // The catalogue is fetched under the same behaviour to show it is exempt.
        EXPECT_EQ(fetch(manager, url("/maps/catalogue")).cut, false) << "the catalogue is never cut";
    }

    // An empty behaviour brings back whole transfers from the next request on.
    routes->setBehaviour({});
    const Transfer whole = fetch(manager, url("/maps/440300-1.rqmap"));
    EXPECT_EQ(whole.body, shenzhen);
    EXPECT_FALSE(whole.cut);
}

TEST_F(CityMapRoutesTest, SetPackageListsItsEntryAsGivenAndServesItsBytesOnEveryServer)
{
    const QByteArray other = packageBytes(700, 9);
    QJsonObject newer = entryFor(440300, "深圳", 2, shenzhen); // lists the old bytes' size and checksum
    // The entry is listed as given rather than recomputed from `other`, and version 1 stops being
    // served.
    routes->setPackage(440300, other, newer);
    const QJsonObject shanghai = entryFor(310000, "上海", 1, beijing);
    // A city that had only an entry gets a package this way; the Beijing bytes are reused under
    // 310000.
    routes->setPackage(310000, beijing, shanghai);

    FakeServer second;
    // A copy of the routes, installed on a second server, serves the packages that were set before
    // the copy was made.
    CityMapRoutes(*routes).install(second);
    for (const QString &base : {server.baseUrl(), second.baseUrl()}) {
        SCOPED_TRACE(qPrintable(base));
        EXPECT_EQ(
            getJson(manager, base + "/maps/catalogue")["cities"].toArray(),
            QJsonArray({withUrl(beijingEntry, "/maps/110000-3.rqmap"),
                        withUrl(shanghai, "/maps/310000-1.rqmap"), withUrl(newer, "/maps/440300-2.rqmap")}));
        EXPECT_EQ(fetch(manager, base + "/maps/440300-2.rqmap").body, other);
        EXPECT_EQ(fetch(manager, base + "/maps/440300-1.rqmap").status, 404);
        EXPECT_EQ(fetch(manager, base + "/maps/310000-1.rqmap").body, beijing);
    }
}

TEST(CityMapRoutes, ServesThisBuildsPackagesAsTheirEntriesDescribeThem)
{
    FakeServer server;
    // Made without a folder, the routes serve this build's packages; each must match the size and
    // SHA-256 its entry lists.
    CityMapRoutes().install(server);
    QNetworkAccessManager manager;
    const QJsonArray cities = getJson(manager, server.baseUrl() + "/maps/catalogue")["cities"].toArray();
    QList<int> cityIds;
    for (const QJsonValue &city : cities) {
        const QJsonObject entry = city.toObject();
        cityIds.append(entry["cityId"].toInt());
        const QByteArray package = fetch(manager, server.baseUrl() + entry["url"].toString()).body;
        EXPECT_EQ(package.size(), entry["size"].toInteger()) << entry["cityId"].toInt();
        EXPECT_EQ(QCryptographicHash::hash(package, QCryptographicHash::Sha256).toHex(),
                  entry["sha256"].toString().toLatin1())
            << entry["cityId"].toInt();
    }
    EXPECT_EQ(cityIds, QList<int>({110000, 310000, 440300}));
}

TEST_F(CityMapRoutesTest, ProgramServesTheFolderAsToldAndLogsWhereEachTransferStarts)
{
    QProcess program;
    // With port 0 the program picks its own port and prints its address as the first line of
    // stdout, which is read below.
    program.start(RUNQUEST_TESTSERVER_EXECUTABLE, {"--port", "0", "--maps", folder.path(), "--maps-no-ranges",
                                                   "--maps-cut-after", "1500", "--maps-rate", "1024000"});
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_TRUE(waitUntil([&] { return program.canReadLine(); }, 30000));
    // Strips the "listening on " prefix to leave the base URL.
    const QString baseUrl =
        QString::fromUtf8(program.readLine()).trimmed().mid(QString("listening on ").size());

    EXPECT_EQ(getJson(manager, baseUrl + "/maps/catalogue")["cities"].toArray().size(), 2);
    // With --maps-no-ranges the resume from 2048 gets 200 and the package from offset 0, cut after
    // 1500 bytes.
    const Transfer transfer = fetch(manager, baseUrl + "/maps/110000-3.rqmap", "bytes=2048-");
    EXPECT_EQ(transfer.status, 200);
    EXPECT_EQ(transfer.body, beijing.left(1500));
    EXPECT_TRUE(transfer.cut);

    // The program must still exit with code 0 after terminate and leave its log on stderr.
    program.terminate();
    ASSERT_TRUE(waitUntil([&] { return program.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(program.exitCode(), 0);
    const QByteArray log = program.readAllStandardError();
    // Each request is logged on its own line as GET and the path, followed by the Range value when
    // one was sent.
    EXPECT_TRUE(log.contains("\nGET /maps/catalogue\n")) << log.constData();
    EXPECT_TRUE(log.contains("\nGET /maps/110000-3.rqmap bytes=2048-\n")) << log.constData();
    // The startup line counts 2 cities, leaving out the entry whose package is missing.
    EXPECT_TRUE(log.contains("city maps from " + folder.path().toUtf8() + ": 2 cities")) << log.constData();
}

TEST(CityMapProgram, RefusesNumbersOutOfRange)
{
    const QList<QStringList> cases = {
        {"--maps-rate", "-1"}, {"--maps-rate", "fast"}, {"--maps-cut-after", "-2"}, {"--port", "65536"}};
    for (const QStringList &arguments : cases) {
        QProcess program;
        program.start(RUNQUEST_TESTSERVER_EXECUTABLE, arguments);
        ASSERT_TRUE(program.waitForStarted());
        ASSERT_TRUE(waitUntil([&] { return program.state() == QProcess::NotRunning; }, 30000));
        EXPECT_EQ(program.exitCode(), 1) << qPrintable(arguments.join(' '));
        // The error names the option as it was given: "--port" is expected as "invalid --port".
        EXPECT_TRUE(program.readAllStandardError().contains("invalid --" + arguments.first().mid(2).toUtf8()))
            << qPrintable(arguments.join(' '));
    }
}

} // namespace
