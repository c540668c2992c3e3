/*
 * Declares the KX_JiJie group, which takes its connection through ServerApi's inherited
 * constructor. Every call needs a Completed callback, while Fail and Progress default to null.
 */
#pragma once

#include "net/ServerApi.h"

// The server's KX_JiJie calls.
class JiJieApi : public ServerApi
{
public:
    using ServerApi::ServerApi;

    // Every place, date and limit value is a UrlValue, so the caller chooses each one's text form.
    void createJijieWithTitle(QObject *context, const UrlValue &title, const UrlValue &adrLat,
                              const UrlValue &adrLng, const UrlValue &adrText, const UrlValue &adrProvince,
                              const UrlValue &adrCity, const UrlValue &adrDistrict, const UrlValue &types,
                              const UrlValue &jjDateTime, const UrlValue &limitSex,
                              const UrlValue &limitOldFrom, const UrlValue &limitOldTo, Completed completed,
                              Fail fail = nullptr, Progress progress = nullptr) const;
    // The page number is the only integer parameter.
    void getJijielingWithProvince(QObject *context, const UrlValue &province, const UrlValue &city,
                                  const UrlValue &district, qint64 pageNo, Completed completed,
                                  Fail fail = nullptr, Progress progress = nullptr) const;
    // The box is given as two corners, minimum then maximum.
    void getJijielingWithMinLat(QObject *context, const UrlValue &minLat, const UrlValue &minLng,
                                const UrlValue &maxLat, const UrlValue &maxLng, qint64 pageNo,
                                Completed completed, Fail fail = nullptr, Progress progress = nullptr) const;
    // Takes the entry's IIDD.
    void getJijieOrderInfoWithIIDD(QObject *context, const UrlValue &iidd, Completed completed,
                                   Fail fail = nullptr, Progress progress = nullptr) const;
};
