#include "net/UserPersonApi.h"

#include "net/ServerCall.h"

namespace {

const QString controller = QStringLiteral("KX_User_Person");

} // namespace

void UserPersonApi::getSelectedUserPersonInfoWithUserId(QObject *context, const UrlValue &,
                                                        const UrlValue &personId, Completed completed,
                                                        Fail fail) const
{
    m_connection.get(context, ServerCall(controller, "ShowPerson").with("PersonId", personId),
                     std::move(completed), std::move(fail));
}

void UserPersonApi::getCurrentPersonInfoWithUserId(QObject *context, qint64 userId, qint64 personId,
                                                   Completed completed, Fail fail, Progress progress) const
{
    m_connection.get(
        context,
        ServerCall(controller, "GetUserPersonByUserId").with("userid", userId).with("PersonId", personId),
        std::move(completed), std::move(fail), std::move(progress));
}

void UserPersonApi::getUserAllPersonInfoWithUserID(QObject *context, const UrlValue &userId,
                                                   Completed completed, Fail fail) const
{
    m_connection.get(context, ServerCall(controller, "GetByUserId").with("userid", userId),
                     std::move(completed), std::move(fail));
}

void UserPersonApi::selectPersonWithPersonId(QObject *context, const UrlValue &personId, Completed completed,
                                             Fail fail) const
{
    m_connection.get(context, ServerCall(controller, "SelectPerson").with("PersonId", personId),
                     std::move(completed), std::move(fail));
}

void UserPersonApi::getUpgradePersonWithPersonId(QObject *context, const UrlValue &personId,
                                                 Completed completed, Fail fail) const
{
    m_connection.get(context, ServerCall(controller, "UpgradePerson").with("PersonId", personId),
                     std::move(completed), std::move(fail));
}

void UserPersonApi::buyPersonWithPersonId(QObject *context, const UrlValue &personId, Completed completed,
                                          Fail fail) const
{
    m_connection.get(context, ServerCall(controller, "BuyPerson").with("PersonId", personId),
                     std::move(completed), std::move(fail));
}
