#pragma once

#include "net/ServerApi.h"

// The server's KX_Fields calls.
class FieldsApi : public ServerApi
{
public:
    using ServerApi::ServerApi;

    void getFieldsWithCity(QObject *context, const UrlValue &city, const UrlValue &lng, const UrlValue &lat,
                           Completed completed, Fail fail = nullptr, Progress progress = nullptr) const;
    // Despite its name, lists the sports fields of a city.
    void createYuePaoInfoWithCity(QObject *context, const UrlValue &city, Completed completed,
                                  Fail fail = nullptr, Progress progress = nullptr) const;
};
