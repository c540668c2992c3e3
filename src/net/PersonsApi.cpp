/*
 * One KX_Persons Get call with no parameters, sent without a progress callback.
 */
#include "net/PersonsApi.h"

#include "net/ServerCall.h"

namespace {

const QString personsController = QStringLiteral("KX_Persons");

} // namespace

void PersonsApi::getAllPersonInfoWithCompleted(QObject *context, Completed completed, Fail fail) const
{
    // No parameters are sent and no progress callback is passed.
    m_connection.get(context, ServerCall(personsController, "Get"), std::move(completed), std::move(fail));
}
