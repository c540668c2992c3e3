/*
 * Both KX_Person_Levels calls use the Get action and pass no progress callback. The first sends no
 * argument; the second adds the person id as a path value rather than as a named query parameter.
 */
#include "net/PersonLevelsApi.h"

#include "net/ServerCall.h"

namespace {

const QString personLevelsController = QStringLiteral("KX_Person_Levels");

} // namespace

void PersonLevelsApi::getPersonLevelWithCompleted(QObject *context, Completed completed, Fail fail) const
{
    m_connection.get(context, ServerCall(personLevelsController, "Get"), std::move(completed),
                     std::move(fail));
}

void PersonLevelsApi::getPersonLevelWithPersonId(QObject *context, const UrlValue &personId,
                                                 Completed completed, Fail fail) const
{
    // The id goes into the path, not into a named parameter.
    m_connection.get(context, ServerCall(personLevelsController, "Get").withPathValue(personId),
                     std::move(completed), std::move(fail));
}
