/*
 * Sends the KX_User_Person calls for a user's persons (showing, listing, selecting, upgrading and
 * buying one), each as one GET through the shared connection. The three calls that change what the
 * server holds are marked changingState, so the network layer sends each of them once. Query keys
 * are spelled as the server takes them: "userid" in lower case beside "PersonId".
 */
#include "net/UserPersonApi.h"

#include "net/ServerCall.h"

namespace {

const QString userPersonController = QStringLiteral("KX_User_Person");

} // namespace

void UserPersonApi::getSelectedUserPersonInfoWithUserId(QObject *context, const UrlValue &,
                                                        const UrlValue &personId, Completed completed,
                                                        Fail fail) const
{
    m_connection.get(context, ServerCall(userPersonController, "ShowPerson").with("PersonId", personId),
                     std::move(completed), std::move(fail));
}

void UserPersonApi::getCurrentPersonInfoWithUserId(QObject *context, qint64 userId, qint64 personId,
                                                   Completed completed, Fail fail, Progress progress) const
{
    // Both ids are sent as plain decimal integers, so 0 goes as "0", not as the "(null)" that
    // UrlValue::id would write.
    m_connection.get(context,
                     ServerCall(userPersonController, "GetUserPersonByUserId")
                         .with("userid", userId)
                         .with("PersonId", personId),
                     std::move(completed), std::move(fail), std::move(progress));
}

void UserPersonApi::getUserAllPersonInfoWithUserID(QObject *context, const UrlValue &userId,
                                                   Completed completed, Fail fail) const
{
    // A userId taken from a record's JSON value that is missing or null is sent as "(null)".
    m_connection.get(context, ServerCall(userPersonController, "GetByUserId").with("userid", userId),
                     std::move(completed), std::move(fail));
}

void UserPersonApi::selectPersonWithPersonId(QObject *context, const UrlValue &personId, Completed completed,
                                             Fail fail) const
{
    m_connection.get(
        context, ServerCall(userPersonController, "SelectPerson").changingState().with("PersonId", personId),
        std::move(completed), std::move(fail));
}

void UserPersonApi::getUpgradePersonWithPersonId(QObject *context, const UrlValue &personId,
                                                 Completed completed, Fail fail) const
{
    // A resend after a lost reply could upgrade the person twice, so the request leaves once.
    m_connection.get(
        context, ServerCall(userPersonController, "UpgradePerson").changingState().with("PersonId", personId),
        std::move(completed), std::move(fail));
}

void UserPersonApi::buyPersonWithPersonId(QObject *context, const UrlValue &personId, Completed completed,
                                          Fail fail) const
{
    // Marked changingState because a resend after a lost reply could buy the person twice.
    m_connection.get(context,
                     ServerCall(userPersonController, "BuyPerson").changingState().with("PersonId", personId),
                     std::move(completed), std::move(fail));
}
