/*
 * Sends one KX_Points Get call, filtered by FieldId, passing the context and all three callbacks
 * to the connection.
 */
#include "net/PointsApi.h"

#include "net/ServerCall.h"

namespace {

const QString pointsController = QStringLiteral("KX_Points");

} // namespace

void PointsApi::getFieldPiontWithFieldId(QObject *context, const UrlValue &fieldId, Completed completed,
                                         Fail fail, Progress progress) const
{
    m_connection.get(context, ServerCall(pointsController, "Get").with("FieldId", fieldId),
                     std::move(completed), std::move(fail), std::move(progress));
}
