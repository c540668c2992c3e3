#pragma once

#include "net/ServerApi.h"

// The server's KX_User_Static calls.
class UserStaticApi : public ServerApi
{
public:
    using ServerApi::ServerApi;

    void getUserStaticInfoRequestWithUserId(QObject *context, const UrlValue &userId, Completed completed,
                                            Fail fail = nullptr) const;
    void buyGoldWithGold(QObject *context, const UrlValue &gold, Completed completed,
                         Fail fail = nullptr) const;
    void buyDiamondWithDiamond(QObject *context, const UrlValue &diamond, Completed completed,
                               Fail fail = nullptr) const;
    void buyPowerWithPower(QObject *context, const UrlValue &power, Completed completed,
                           Fail fail = nullptr) const;
    // Charges diamonds during a run (a revive, a skipped treasure); it waits on the answer, so the call
    // gives up after RunsApi::runTimeout.
    void ReduceDiamonds(QObject *context, qint64 diamonds, Completed completed, Fail fail = nullptr) const;
};
