#pragma once

#include <QJsonValue>

// The school-run rules of the logged-in player, one record owned by the app's services. The login information
// fills it, for a player in school mode, exactly as the server sends the values; the distance choice shows it
// and the run screen runs by it. It is never cleared: a later login that fills it replaces the values.
class SchoolRun
{
public:
    SchoolRun() = default;

    // Takes every value from the "SchoolRun" object of the login information's "Data", as sent; a value it
    // lacks, like every value when it is not an object, becomes none.
    void fill(const QJsonValue &loginInfo);

    QJsonValue UserId() const { return m_userId; }
    void setUserId(const QJsonValue &value) { m_userId = value; }
    QJsonValue Sex() const { return m_sex; }
    void setSex(const QJsonValue &value) { m_sex = value; }
    QJsonValue SchoolId() const { return m_schoolId; }
    void setSchoolId(const QJsonValue &value) { m_schoolId = value; }
    QJsonValue MinSpeed() const { return m_minSpeed; }
    void setMinSpeed(const QJsonValue &value) { m_minSpeed = value; }
    QJsonValue MaxSpeed() const { return m_maxSpeed; }
    void setMaxSpeed(const QJsonValue &value) { m_maxSpeed = value; }
    QJsonValue Lengths() const { return m_lengths; }
    void setLengths(const QJsonValue &value) { m_lengths = value; }
    QJsonValue IsNeedPhoto() const { return m_isNeedPhoto; }
    void setIsNeedPhoto(const QJsonValue &value) { m_isNeedPhoto = value; }

    SchoolRun(const SchoolRun &) = delete;
    SchoolRun &operator=(const SchoolRun &) = delete;

private:
    QJsonValue m_userId;
    QJsonValue m_sex;
    QJsonValue m_schoolId;
    QJsonValue m_minSpeed;
    QJsonValue m_maxSpeed;
    QJsonValue m_lengths;
    QJsonValue m_isNeedPhoto;
};
