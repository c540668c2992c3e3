/*
 * Declares a ServerApi subclass, reusing its constructors, with one request built from a type, a
 * field id and a start point number.
 */
#pragma once

#include "net/ServerApi.h"

// The server's KX_YuePao calls.
class YuePaoApi : public ServerApi
{
public:
    using ServerApi::ServerApi;

    void createYuePaoInfoWithType(QObject *context, const UrlValue &type, const UrlValue &fieldId,
                                  const UrlValue &startPointNo, Completed completed, Fail fail = nullptr,
                                  Progress progress = nullptr) const;
};
