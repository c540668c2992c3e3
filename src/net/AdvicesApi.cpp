/*
 * Posts the feedback form to the KX_Advices GiveAdvice call as a JSON body and only logs how it
 * ended. The caller's context and callbacks are ignored. The request is parented to the
 * application instance, with the client's default timeout and deadline, and delivered once.
 * replyText turns any answer into one escaped log line.
 */
#include "net/AdvicesApi.h"

#include "net/ServerCall.h"
#include "platform/app/LogText.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonObject>

using platform::HttpClient;
using platform::HttpError;

namespace {

const QString advicesController = QStringLiteral("KX_Advices");

// A reply as one log line.
QString replyText(const QJsonValue &reply)
{
    // Only objects and arrays are written out. A reply that is a bare number, a string or
    // undefined logs as "(null)".
    if (reply.isObject() || reply.isArray())
        return platform::escapedJsonForLog(reply);
    return QStringLiteral("(null)");
}

} // namespace

void AdvicesApi::sendFeedbackWithAdivce(QObject *, const QString &advice, const QString &contact, Completed,
                                        Fail, Progress) const
{
    // The contact goes under key "1" and the advice under key "2".
    const QJsonObject body{{QStringLiteral("1"), contact}, {QStringLiteral("2"), advice}};
    // Nothing reaches the caller, so the request need not end with the caller's screen.
    HttpClient::post(
        QCoreApplication::instance(), m_connection.url(ServerCall(advicesController, "GiveAdvice")),
        QJsonDocument(body), {QStringLiteral("text/html")},
        {[](const QJsonValue &reply) { qInfo().noquote() << "成JSON:" << replyText(reply); },
         [](const HttpError &error) { qInfo().noquote() << "收拾收拾Error:" << error.message; }, nullptr},
        HttpClient::defaultTimeout, HttpClient::defaultDeadline, HttpClient::Delivery::Once);
}
