// The package tool as the build runs it: its command line, its output files and the packages it made.
#include "TinyCity.h"
#include "citypack/CityPackageWriter.h"
#include "citypack/OsmCityReader.h"
#include "platform/map/CityPackage.h"
#include "support/TestPaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::CityPackage;

namespace {

// Holds the exit code and standard error of one tool run. The exit code is -1 when the process did
// not exit normally.
struct ToolRun
{
    int exitCode = -1;
    QString errors;
};

ToolRun runTool(const QStringList &arguments)
{
    QProcess tool;
    // The executable comes from a build-time path. The wait allows two minutes, and a timeout
    // fails the test but still returns what was read.
    tool.start(RUNQUEST_CITYPACK_EXECUTABLE, arguments);
    EXPECT_TRUE(tool.waitForFinished(120000));
    // QProcess's exitCode only means something after a normal exit, so a crash reports -1 instead.
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
            QString::fromUtf8(tool.readAllStandardError())};
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    // If the open fails, the expectation fails and readAll returns an empty array, so the caller's
    // comparisons fail rather than crash.
    return file.readAll();
}

// The catalogue entry beside a package describes that file.
void expectEntryMatches(const QString &folder, quint32 cityId)
{
    const QString base = QDir(folder).filePath(QString::number(cityId));
    const QByteArray bytes = readFile(base + ".rqmap");
    const QJsonObject entry = QJsonDocument::fromJson(readFile(base + ".json")).object();
    // The entry is the .json beside the .rqmap, and its id, size and lowercase hex SHA-256 must
    // match the package bytes exactly.
    EXPECT_EQ(entry["cityId"].toInteger(), cityId);
    EXPECT_EQ(entry["size"].toInteger(), bytes.size());
    EXPECT_EQ(entry["sha256"].toString(),
              QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
}

TEST(CityPackToolTest, PacksOneFileAsTheReaderAndWriterDo)
{
    QTemporaryDir out;
    const ToolRun run =
        runTool({"--osm", kTinyOsm, "--city-id", "440300", "--name", QString::fromUtf8("深圳"), "--pinyin",
                 "shenzhen", "--initials", "sz", "--version", "2", "--out", out.path()});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();

    CityExtract city = tinyCity();
    ASSERT_TRUE(OsmCityReader::read(kTinyOsm, city));
    // The tool's file must equal, byte for byte, what reading the same fixture and writing it
    // in-process produces.
    EXPECT_EQ(readFile(out.filePath("440300.rqmap")), CityPackageWriter::write(city));
    expectEntryMatches(out.path(), 440300);
}

TEST(CityPackToolTest, FailsWithAMessage)
{
    QTemporaryDir out;
    const QStringList city = {"--city-id", "440300", "--name", "sz", "--out", out.path()};
    // Each case lacks or breaks one input: no output folder, no source, a missing OSM file, bounds
    // whose first latitude is above the second, version 0, and a missing city list.
    const std::vector<QStringList> cases = {
        {"--osm", kTinyOsm, "--city-id", "440300", "--name", "sz"}, // no --out
        {"--out", out.path()},                                      // nothing to pack
        QStringList{"--osm", out.filePath("missing.osm")} + city,
        QStringList{"--osm", kTinyOsm, "--bounds", "22.55,113.93,22.54,113.95"} + city,
        QStringList{"--osm", kTinyOsm, "--version", "0"} + city,
        {"--cities", out.filePath("missing.json"), "--osm-dir", out.path(), "--out", out.path()},
    };
    for (const QStringList &arguments : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const ToolRun run = runTool(arguments);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_TRUE(run.errors.startsWith("runquest_citypack: ")) << run.errors.toStdString();
    }
    // No failing run may leave a package behind, even those that named city 440300.
    EXPECT_FALSE(QFile::exists(out.filePath("440300.rqmap")));
}

TEST(CityPackToolTest, TheBuildPackedEveryCity)
{
    struct City
    {
        quint32 cityId;
        const char *name;
        const char *pinyin;
        const char *initials;
    };
    const City cities[] = {
        {440300, "深圳", "shenzhen", "sz"},
        {110000, "北京", "beijing", "bj"},
        {310000, "上海", "shanghai", "sh"},
    };
    for (const City &city : cities) {
        SCOPED_TRACE(city.cityId);
        QString error;
        const auto package = CityPackage::fromFile(
            QDir(RUNQUEST_MAPS_DIR).filePath(QString::number(city.cityId) + ".rqmap"), &error);
        ASSERT_NE(package, nullptr) << error.toStdString();
        EXPECT_EQ(package->cityId(), city.cityId);
        // The build packs each city at version 1, unlike the fixture city's version 2.
        EXPECT_EQ(package->version(), 1u);
        EXPECT_EQ(package->cityName(), QString::fromUtf8(city.name));
        EXPECT_EQ(package->pinyin(), city.pinyin);
        EXPECT_EQ(package->initials(), city.initials);
        EXPECT_FALSE(package->ways().empty());
        expectEntryMatches(RUNQUEST_MAPS_DIR, city.cityId);
    }
}

} // namespace
