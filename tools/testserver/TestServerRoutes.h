#pragma once
// The local server's answers to the app's server calls, installed on a FakeServer. Every call is
// "/api/<token>/<Controller>/<Action>", a few with one more path segment (a value, or the second part of a
// two-part action such as "KX_Runs/KX_Games/UpdateLastPoint"); its reply is the envelope
// {"Success", "Data", "ErrMsg"}. Calls whose answer depends on what was sent or done before are answered by
// the world in TestServerState; the others answer with the fixture file fixtures/<Controller>/<Action>.json
// as "Data".
//
// Fixtures name the server's own address as "{server}" (in head image URLs, say); every reply carries the
// address of the server it was installed on there. The head images themselves, our own art in
// images/heads/<user id>.png, are served under "/heads/".
//
// The school run's photo comes as a multipart POST to "KX_Runs/UploadPhoto?RunId=…"; PhotoUploads checks,
// stores and records it.
//
// The offline city maps are served under "/maps/" by CityMapRoutes, from this build's packages unless maps()
// is given another folder before install().

#include "support/FakeServer.h"
#include "testserver/CityMapRoutes.h"
#include "testserver/PhotoUploads.h"
#include "testserver/TestServerState.h"

#include <QHash>
#include <QJsonValue>
#include <QString>
#include <memory>

class TestServerRoutes
{
public:
    TestServerRoutes();

    static QString defaultFixturesDir();
    static QString defaultImagesDir();

    // Reads every <Controller>/<Action>.json below dir and starts a fresh world from them. On a file that is
    // not JSON it stops and names it.
    bool loadFixtures(const QString &dir, QString *error = nullptr);
    // Where the world tells what it read from a run report; set before the fixtures are loaded.
    void setLog(TestServerState::Log log) { m_log = std::move(log); }
    // Servers installed from one object share its world. Images are served from imagesDir.
    void install(FakeServer &server, const QString &imagesDir = defaultImagesDir()) const;

    // Every valid run report the world received, in order.
    QList<TestServerState::RunReport> runReports() const { return m_state->runReports(); }
    // The SMS code the world last "sent" to that number and not used yet (it also logs it); empty when none.
    QString smsCodeSentTo(const QString &mobile) const { return m_state->smsCodeSentTo(mobile); }
    // Photos go to a temporary folder unless one is named; set it before install().
    void setUploadsFolder(const QString &folder);
    const PhotoUploads &uploads() const { return *m_uploads; }
    CityMapRoutes &maps() { return m_maps; }

    static QByteArray envelope(const QJsonValue &data);
    static QByteArray failure(const QString &message);
    // The target as it may be logged: the token segment reads "<token>" and the values of credentials
    // (device codes, WeChat codes, game passwords, SMS codes) read "<hidden>".
    static QString loggedTarget(const QString &target);

private:
    void installPhotoUploads(FakeServer &server) const;

    QHash<QString, QJsonValue> m_fixtures; // "Controller/Action" → the call's Data
    TestServerState::Log m_log;
    std::shared_ptr<TestServerState> m_state;
    std::shared_ptr<PhotoUploads> m_uploads;
    CityMapRoutes m_maps;
};
