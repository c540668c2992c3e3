#pragma once

#include "net/ServerConnection.h"
#include "net/UrlValue.h"

// The server's KX_JiJie calls. Every operation sends one request through the connection and answers through
// its callbacks, only while `context` lives.
class JiJieApi
{
public:
    using Completed = ServerConnection::Completed;
    using Fail = ServerConnection::Fail;
    using Progress = ServerConnection::Progress;

    explicit JiJieApi(const ServerConnection &connection) : m_connection(connection) {}
    void createJijieWithTitle(QObject *context, const UrlValue &title, const UrlValue &adrLat,
                              const UrlValue &adrLng, const UrlValue &adrText, const UrlValue &adrProvince,
                              const UrlValue &adrCity, const UrlValue &adrDistrict, const UrlValue &types,
                              const UrlValue &jjDateTime, const UrlValue &limitSex,
                              const UrlValue &limitOldFrom, const UrlValue &limitOldTo, Completed completed,
                              Fail fail = nullptr, Progress progress = nullptr) const;
    void getJijielingWithProvince(QObject *context, const UrlValue &province, const UrlValue &city,
                                  const UrlValue &district, qint64 pageNo, Completed completed,
                                  Fail fail = nullptr, Progress progress = nullptr) const;
    void getJijielingWithMinLat(QObject *context, const UrlValue &minLat, const UrlValue &minLng,
                                const UrlValue &maxLat, const UrlValue &maxLng, qint64 pageNo,
                                Completed completed, Fail fail = nullptr, Progress progress = nullptr) const;
    void getJijieOrderInfoWithIIDD(QObject *context, const UrlValue &iidd, Completed completed,
                                   Fail fail = nullptr, Progress progress = nullptr) const;

private:
    const ServerConnection &m_connection;
};
