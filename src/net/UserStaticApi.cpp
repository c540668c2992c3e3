/*
 * Implements the KX_User_Static requests by building a ServerCall for each action and handing it,
 * with the callbacks moved in, to the shared m_connection's get. The three purchases and the
 * diamond charge flag their call changingState; the static-info lookup does not. Only
 * ReduceDiamonds passes an explicit timeout.
 */
#include "net/UserStaticApi.h"

#include "net/RunsApi.h"
#include "net/ServerCall.h"

namespace {

// The controller name shared by every call in this file, built once.
const QString userStaticController = QStringLiteral("KX_User_Static");

} // namespace

void UserStaticApi::getUserStaticInfoRequestWithUserId(QObject *context, const UrlValue &userId,
                                                       Completed completed, Fail fail) const
{
    m_connection.get(context,
                     ServerCall(userStaticController, "GetUserStaticByUserId").with("UserId", userId),
                     std::move(completed), std::move(fail));
}

void UserStaticApi::buyGoldWithGold(QObject *context, const UrlValue &gold, Completed completed,
                                    Fail fail) const
{
    // Flagged changingState, unlike the lookup above; the amount is sent as given.
    m_connection.get(context, ServerCall(userStaticController, "BuyGold").changingState().with("Gold", gold),
                     std::move(completed), std::move(fail));
}

void UserStaticApi::buyDiamondWithDiamond(QObject *context, const UrlValue &diamond, Completed completed,
                                          Fail fail) const
{
    m_connection.get(context,
                     ServerCall(userStaticController, "BuyDiamond").changingState().with("Diamond", diamond),
                     std::move(completed), std::move(fail));
}

void UserStaticApi::buyPowerWithPower(QObject *context, const UrlValue &power, Completed completed,
                                      Fail fail) const
{
    m_connection.get(context,
                     ServerCall(userStaticController, "BuyPower").changingState().with("Power", power),
                     std::move(completed), std::move(fail));
}

// The amount is a plain integer here, where the purchases take a UrlValue.
void UserStaticApi::ReduceDiamonds(QObject *context, qint64 diamonds, Completed completed, Fail fail) const
{
    // The fifth argument is an empty Progress, passed only so that the timeout after it can be
    // given.
    m_connection.get(
        context,
        ServerCall(userStaticController, "ReduceDiamonds").changingState().with("Diamonds", diamonds),
        std::move(completed), std::move(fail), nullptr, RunsApi::runTimeout);
}
