/*
 * Two GET calls on the KX_Fields controller. Each passes the caller's context and all three
 * callbacks straight to the shared connection, and neither is marked changingState.
 */
#include "net/FieldsApi.h"

#include "net/ServerCall.h"

namespace {

const QString fieldsController = QStringLiteral("KX_Fields");

} // namespace

void FieldsApi::getFieldsWithCity(QObject *context, const UrlValue &city, const UrlValue &lng,
                                  const UrlValue &lat, Completed completed, Fail fail,
                                  Progress progress) const
{
    // Sends GetFieldsByLngLat with City, then Lng, then Lat. The coordinates arrive already
    // formatted as UrlValue.
    m_connection.get(context,
                     ServerCall(fieldsController, "GetFieldsByLngLat")
                         .with("City", city)
                         .with("Lng", lng)
                         .with("Lat", lat),
                     std::move(completed), std::move(fail), std::move(progress));
}

void FieldsApi::createYuePaoInfoWithCity(QObject *context, const UrlValue &city, Completed completed,
                                         Fail fail, Progress progress) const
{
    // Sends only City to GetFieldsByCity, with no coordinates.
    m_connection.get(context, ServerCall(fieldsController, "GetFieldsByCity").with("City", city),
                     std::move(completed), std::move(fail), std::move(progress));
}
