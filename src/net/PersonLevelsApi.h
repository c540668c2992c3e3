/*
 * Two KX_Person_Levels lookups; neither accepts a progress callback.
 */
#pragma once

#include "net/ServerApi.h"

// The server's KX_Person_Levels calls.
class PersonLevelsApi : public ServerApi
{
public:
    using ServerApi::ServerApi;

    void getPersonLevelWithCompleted(QObject *context, Completed completed, Fail fail = nullptr) const;
    void getPersonLevelWithPersonId(QObject *context, const UrlValue &personId, Completed completed,
                                    Fail fail = nullptr) const;
};
