#include "TestServerRoutes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QString TestServerRoutes::defaultFixturesDir()
{
    return QStringLiteral(RUNQUEST_FIXTURES_DIR);
}

bool TestServerRoutes::loadFixtures(const QString &dir, QString *error)
{
    const QDir root(dir);
    QDirIterator files(dir, {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString key = root.relativeFilePath(path).chopped(int(qstrlen(".json")));
        if (key.count(QLatin1Char('/')) != 1)
            continue; // not laid out as <Controller>/<Action>.json
        QFile file(path);
        QJsonParseError parseError;
        const QJsonDocument document = file.open(QIODevice::ReadOnly)
                                           ? QJsonDocument::fromJson(file.readAll(), &parseError)
                                           : QJsonDocument();
        if (document.isNull()) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(path, file.isOpen() ? parseError.errorString()
                                                                          : file.errorString());
            return false;
        }
        m_fixtures.insert(key,
                          document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array()));
    }
    return true;
}

void TestServerRoutes::install(FakeServer &server) const
{
    server.route(QStringLiteral("GET"), QStringLiteral("/api/*/*/*"),
                 [fixtures = m_fixtures](const FakeServer::Request &request) {
                     const QStringList segments = request.pathSegments();
                     const auto fixture = fixtures.constFind(segments[3] + QLatin1Char('/') + segments[4]);
                     if (fixture == fixtures.cend())
                         return FakeServer::Reply{.body = failure(QStringLiteral("unknown action"))};
                     return FakeServer::Reply{.body = envelope(*fixture)};
                 });
}

QByteArray TestServerRoutes::envelope(const QJsonValue &data)
{
    const QJsonObject reply{{"Success", 1}, {"Data", data}, {"ErrMsg", ""}};
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

QByteArray TestServerRoutes::failure(const QString &message)
{
    const QJsonObject reply{{"Success", 0}, {"Data", QJsonValue::Null}, {"ErrMsg", message}};
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

QString TestServerRoutes::loggedTarget(const QString &target)
{
    static const QString prefix = QStringLiteral("/api/");
    if (!target.startsWith(prefix))
        return target;
    qsizetype end = prefix.size();
    while (end < target.size() && target[end] != QLatin1Char('/') && target[end] != QLatin1Char('?'))
        ++end;
    return prefix + QStringLiteral("<token>") + target.mid(end);
}
