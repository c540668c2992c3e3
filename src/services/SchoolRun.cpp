/*
 * Copies the player's school-run rules out of the login information into this record, one field
 * per server key, with no conversion.
 */
#include "services/SchoolRun.h"

#include "net/ServerValue.h"

void SchoolRun::fill(const QJsonValue &loginInfo)
{
    // Every field is assigned on each call. A key missing from the reply therefore replaces an
    // earlier fill's value with none instead of keeping it.
    const QJsonValue json = ServerValue::at(loginInfo, QStringLiteral("SchoolRun"));
    m_userId = ServerValue::at(json, QStringLiteral("UserId"));
    m_sex = ServerValue::at(json, QStringLiteral("Sex"));
    m_schoolId = ServerValue::at(json, QStringLiteral("SchoolId"));
    m_minSpeed = ServerValue::at(json, QStringLiteral("MinSpeed"));
    m_maxSpeed = ServerValue::at(json, QStringLiteral("MaxSpeed"));
    m_lengths = ServerValue::at(json, QStringLiteral("Lengths"));
    m_isNeedPhoto = ServerValue::at(json, QStringLiteral("IsNeedPhoto"));
}
