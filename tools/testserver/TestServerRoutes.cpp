/*
 * Serves the app's API from this process. loadFixtures reads canned replies from
 * <Controller>/<Action>.json files and rebuilds the shared TestServerState. install routes each
 * GET /api call to a state handler when the state handles it, else to a fixture, else to a
 * failure. Every reply is wrapped in the Success/Data/ErrMsg envelope with "{server}" replaced by
 * the server's base URL. The same routes serve the feedback form, head images, photo uploads and
 * the maps. The routes capture the fixtures and the shared pointers when install runs, so
 * loadFixtures and setUploadsFolder must come before install to take effect.
 */
#include "TestServerRoutes.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// This marker is replaced by the server's base URL in every /api reply body.
const QByteArray serverPlaceholder = QByteArrayLiteral("{server}");

const QStringList credentialKeys{"IMEICode", "wxCode", "IMEI", "CheckCode", "VerifyCode"};

QString maskedQuery(const QString &query)
{
    QStringList items = query.split(QLatin1Char('&'));
    for (QString &item : items) {
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        // The key is percent-decoded before the comparison, so an encoded credential key is still
        // hidden; "IMEI=123&x=1" becomes "IMEI=<hidden>&x=1".
        const QString name = QString::fromUtf8(QByteArray::fromPercentEncoding(item.left(equals).toUtf8()));
        if (equals >= 0 && credentialKeys.contains(name))
            item = item.left(equals + 1) + QStringLiteral("<hidden>");
    }
    return items.join(QLatin1Char('&'));
}

} // namespace

TestServerRoutes::TestServerRoutes()
    : m_state(std::make_shared<TestServerState>(m_fixtures)), m_uploads(std::make_shared<PhotoUploads>())
{}

QString TestServerRoutes::defaultFixturesDir()
{
    return QStringLiteral(RUNQUEST_FIXTURES_DIR);
}

QString TestServerRoutes::defaultImagesDir()
{
    return QStringLiteral(RUNQUEST_IMAGES_DIR);
}

bool TestServerRoutes::loadFixtures(const QString &dir, QString *error)
{
    // When a file fails, m_fixtures keeps only the files read so far and m_state is not rebuilt.
    m_fixtures.clear();
    const QDir root(dir);
    QDirIterator files(dir, {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        // "KX_Games/List.json" gives the key "KX_Games/List"; files in the root or nested deeper
        // have a slash count other than 1 and are skipped.
        const QString key = root.relativeFilePath(path).chopped(int(qstrlen(".json")));
        if (key.count(QLatin1Char('/')) != 1)
            continue; // not laid out as <Controller>/<Action>.json
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(path, file.errorString());
            return false;
        }
        // A call's Data may be a number or a text too, which a document cannot hold alone: it is read as the
        // one element of an array.
        QJsonParseError parseError;
        // A file holding 5 parses as [5]. A file holding "1, 2" gives two elements and an empty
        // file gives none, and both are refused.
        const QJsonArray wrapped = QJsonDocument::fromJson('[' + file.readAll() + ']', &parseError).array();
        if (parseError.error != QJsonParseError::NoError || wrapped.size() != 1) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(path, parseError.error != QJsonParseError::NoError
                                                                ? parseError.errorString()
                                                                : QStringLiteral("not one JSON value"));
            return false;
        }
        m_fixtures.insert(key, wrapped.first());
    }
    // The state is rebuilt only after every file has loaded.
    m_state = std::make_shared<TestServerState>(m_fixtures, m_log);
    return true;
}

void TestServerRoutes::install(FakeServer &server, const QString &imagesDir) const
{
    const QByteArray address = server.baseUrl().toUtf8();
    // The fixtures and the state pointer are captured as copies, so later loadFixtures calls do
    // not reach routes already installed.
    const auto answer = [fixtures = m_fixtures, state = m_state,
                         address](const FakeServer::Request &request) {
        const QStringList segments = request.pathSegments();
        // "/api/<token>/<Controller>/<Action>", and after it either a value or, for a call whose action has
        // two parts ("KX_Runs/KX_Games/UpdateLastPoint"), the action's second part.
        QString action = segments[3] + QLatin1Char('/') + segments[4];
        // The extra segment joins the action only when the state handles the longer name;
        // otherwise it stays a value for the handler.
        if (segments.size() > 5 && state->handles(action + QLatin1Char('/') + segments[5]))
            action += QLatin1Char('/') + segments[5];
        QByteArray body;
        // A state handler wins over a fixture for the same action.
        if (state->handles(action)) {
            const TestServerState::Answer answer = state->answer(action, request);
            body = answer.success ? envelope(answer.data) : failure(answer.error);
        } else if (const auto fixture = fixtures.constFind(action); fixture != fixtures.cend()) {
            body = envelope(*fixture);
        } else {
            body = failure(QStringLiteral("unknown action"));
        }
        // The replacement also runs on failure bodies.
        return FakeServer::Reply{.body = body.replace(serverPlaceholder, address)};
    };
    server.route(QStringLiteral("GET"), QStringLiteral("/api/*/*/*"), answer);
    server.route(QStringLiteral("GET"), QStringLiteral("/api/*/*/*/*"),
                 answer); // a value or a two-part action
    // The feedback form is answered as a web page would be: the app accepts only that content type there.
    server.reply(QStringLiteral("POST"), QStringLiteral("/api/*/KX_Advices/GiveAdvice"),
                 {.contentType = QStringLiteral("text/html"), .body = envelope(1)});
    server.route(
        QStringLiteral("GET"), QStringLiteral("/heads/*"), [imagesDir](const FakeServer::Request &request) {
            // Only names the image folder can hold, so no request reads outside it.
            static const QRegularExpression imageName(QStringLiteral("^[0-9]+\\.png$"));
            // A missing segment is an empty name, which the pattern rejects.
            const QString name = request.pathSegments().value(2);
            QFile file(imagesDir + QStringLiteral("/heads/") + name);
            // A bad name and an unreadable file both give the same 404.
            if (!imageName.match(name).hasMatch() || !file.open(QIODevice::ReadOnly))
                return FakeServer::Reply{.status = 404, .contentType = QString(), .body = "no such image"};
            return FakeServer::Reply{.contentType = QStringLiteral("image/png"), .body = file.readAll()};
        });
    installPhotoUploads(server);
    m_maps.install(server);
}

void TestServerRoutes::setUploadsFolder(const QString &folder)
{
    // Routes already installed keep the previous object, since installPhotoUploads captured the
    // pointer.
    m_uploads = std::make_shared<PhotoUploads>(folder);
}

void TestServerRoutes::installPhotoUploads(FakeServer &server) const
{
    server.route(QStringLiteral("POST"), QStringLiteral("/api/*/KX_Runs/UploadPhoto"),
                 [state = m_state, uploads = m_uploads](const FakeServer::Request &request) {
                     const QString runId = request.queryValue(QStringLiteral("RunId"));
                     const PhotoUploads::Outcome outcome =
                         uploads->receive(request, state->runMode(runId) == QLatin1String("IsSchool"));
                     if (!outcome.accepted)
                         return FakeServer::Reply{.body = failure(outcome.text)};
                     // An accepted photo's log line goes to the console, while a refusal's reason
                     // goes back to the app in the failure body.
                     qInfo().noquote() << outcome.text;
                     return FakeServer::Reply{.body = envelope(QStringLiteral("上传成功"))};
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
    const qsizetype question = target.indexOf(QLatin1Char('?'));
    QString path = question < 0 ? target : target.left(question);
    static const QString prefix = QStringLiteral("/api/");
    if (path.startsWith(prefix)) {
        const qsizetype tokenEnd = path.indexOf(QLatin1Char('/'), prefix.size());
        // "/api/abc/KX_Games/List?IMEI=1" logs as "/api/<token>/KX_Games/List?IMEI=<hidden>", and
        // "/api/abc" with no further slash logs as "/api/<token>".
        path = prefix + QStringLiteral("<token>") + (tokenEnd < 0 ? QString() : path.mid(tokenEnd));
    }
    return question < 0 ? path : path + QLatin1Char('?') + maskedQuery(target.mid(question + 1));
}
