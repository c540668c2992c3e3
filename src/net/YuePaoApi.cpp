/*
 * Implements the single KX_YuePao request: a changingState AddYuePao call carrying three values,
 * handed with its callbacks to m_connection.get.
 */
#include "net/YuePaoApi.h"

#include "net/ServerCall.h"

namespace {

const QString yuePaoController = QStringLiteral("KX_YuePao");

} // namespace

void YuePaoApi::createYuePaoInfoWithType(QObject *context, const UrlValue &type, const UrlValue &fieldId,
                                         const UrlValue &startPointNo, Completed completed, Fail fail,
                                         Progress progress) const
{
    // The type is sent as Types and the start point as startPointNo, the spellings this call uses.
    m_connection.get(context,
                     ServerCall(yuePaoController, "AddYuePao")
                         .changingState()
                         .with("Types", type)
                         .with("FieldId", fieldId)
                         .with("startPointNo", startPointNo),
                     std::move(completed), std::move(fail), std::move(progress));
}
