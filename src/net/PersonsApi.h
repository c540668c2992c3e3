/*
 * Declares the one KX_Persons call; Fail may be omitted.
 */
#pragma once

#include "net/ServerApi.h"

// The server's KX_Persons calls.
class PersonsApi : public ServerApi
{
public:
    using ServerApi::ServerApi;

    void getAllPersonInfoWithCompleted(QObject *context, Completed completed, Fail fail = nullptr) const;
};
