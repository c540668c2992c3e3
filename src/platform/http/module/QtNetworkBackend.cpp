/*
 * Starts each transfer for the network module: a send-once request gets an OnceOnlyReply on a
 * connection of its own, while any other is converted to a QNetworkRequest, sent through the
 * calling thread's access manager and wrapped in a QtNetworkReply.
 */
#include "platform/http/module/QtNetworkBackend.h"

#include "platform/http/module/OnceOnlyReply.h"
#include "platform/http/module/QtNetworkReply.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPointer>
#include <QThread>

namespace platform {

namespace {

QNetworkAccessManager *threadManager()
{
    // The QPointer turns null once the manager is deleted, so a later request on this thread
    // builds a fresh one instead of using a dead pointer.
    thread_local QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        manager = new QNetworkAccessManager;
        QCoreApplication *application = QCoreApplication::instance();
        // Only the main thread's manager is made the application's child, since a QObject's parent
        // must live in its thread; a manager made on another thread is deleted once that thread
        // finishes.
        if (application && application->thread() == QThread::currentThread())
            manager->setParent(application);
        else
            QObject::connect(QThread::currentThread(), &QThread::finished, manager, &QObject::deleteLater);
    }
    return manager;
}

QNetworkRequest toQt(const NetworkRequest &request)
{
    QNetworkRequest qtRequest(request.url);
    // Zero or less leaves Qt's own transfer timeout in place.
    if (request.transferTimeout.count() > 0)
        qtRequest.setTransferTimeout(int(request.transferTimeout.count()));
    for (const auto &[name, value] : request.headers)
        qtRequest.setRawHeader(name, value);
    // With Redirects::None a 3xx comes back as the answer itself; otherwise only redirects that do
    // not go from https to http are followed.
    qtRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                           request.redirects == NetworkRequest::Redirects::None
                               ? QNetworkRequest::ManualRedirectPolicy
                               : QNetworkRequest::NoLessSafeRedirectPolicy);
    if (request.alwaysNetwork)
        qtRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    if (!request.cookies) {
        qtRequest.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        qtRequest.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    }
    return qtRequest;
}

} // namespace

std::unique_ptr<NetworkReply> QtNetworkBackend::start(const NetworkRequest &request,
                                                      NetworkReply::Callbacks callbacks)
{
    if (request.sendOnce)
        return std::make_unique<OnceOnlyReply>(request, std::move(callbacks));
    const QNetworkRequest qtRequest = toQt(request);
    // Every method other than Post is sent as a GET.
    QNetworkReply *reply = request.method == NetworkRequest::Method::Post
                               ? threadManager()->post(qtRequest, request.body)
                               : threadManager()->get(qtRequest);
    return std::make_unique<QtNetworkReply>(reply, std::move(callbacks));
}

} // namespace platform
