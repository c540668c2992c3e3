/*
 * Declares the one KX_Points call, where only Completed is required.
 */
#pragma once

#include "net/ServerApi.h"

// The server's KX_Points calls.
class PointsApi : public ServerApi
{
public:
    using ServerApi::ServerApi;

    void getFieldPiontWithFieldId(QObject *context, const UrlValue &fieldId, Completed completed,
                                  Fail fail = nullptr, Progress progress = nullptr) const;
};
