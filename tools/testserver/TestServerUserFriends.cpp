/*
 * Answers the friend calls from the state object's in-memory tables. The friend list comes back as
 * stored. The runners list is filtered by the call's map box, an optional sex and an age band. A
 * new friend is built from that player's row in m_statistics and inserted so that m_friends stays
 * sorted by descending score.
 */
#include "TestServerCall.h"
#include "TestServerRows.h"
#include "TestServerState.h"

#include <QJsonArray>
#include <algorithm>
#include <limits>

using namespace serverRows;

namespace {

// The runners filter's age bands: 1 is up to 10 years, 2 to 6 the decades after it, 6 open-ended.
bool inAgeBand(qint64 age, qint64 band)
{
    // A band outside 1 to 6, such as 0 or 7, filters nothing out.
    if (band < 1 || band > 6)
        return true;
    // Band 3 gives 21 to 30, band 1 gives 0 to 10, and band 6 gives 51 and above.
    const qint64 lowest = band == 1 ? 0 : (band - 1) * 10 + 1;
    const qint64 highest = band == 6 ? std::numeric_limits<qint64>::max() : band * 10;
    return age >= lowest && age <= highest;
}

} // namespace

// KX_User_Friends

TestServerState::Answer TestServerState::friendInfos(const Call &)
{
    // The list goes out already in its stored order, which addFriend keeps highest score first.
    return ok(array(m_friends));
}

TestServerState::Answer TestServerState::runners(const Call &call)
{
    // An empty sex turns that test off; otherwise it is compared as an integer with each runner's
    // Sex.
    const QString sex = call.text("Sex");
    const qint64 ageBand = call.number("OldYears");
    return ok(array(filtered(m_runners, [&](const QJsonObject &runner) {
        return call.insideBox(runner[QLatin1String("Lat")], runner[QLatin1String("Lng")]) &&
               (sex.isEmpty() || runner[QLatin1String("Sex")].toInteger() == integer(sex)) &&
               inAgeBand(runner[QLatin1String("OldYears")].toInteger(), ageBand);
    })));
}

// Asking for yourself or for an id unknown to m_statistics is refused. A friend already in the
// list is answered with success and nothing changes.
TestServerState::Answer TestServerState::addFriend(const Call &call)
{
    const qint64 id = call.number("ToUserId");
    if (id == me())
        return refused(QStringLiteral("不能添加自己为好友"));
    const auto player = m_statistics.constFind(id);
    if (player == m_statistics.cend())
        return refused(QStringLiteral("用户不存在"));
    if (indexOf(m_friends, "UserID", id) >= 0)
        return ok(1);
    // The friend's game figures come from the player's nested Data object, and Lifes is sent as a
    // string of Powers.
    const QJsonObject record = player->value(QLatin1String("Data")).toObject();
    const QJsonObject row{
        {"UserID", id},
        {"NickName", player->value(QLatin1String("NickName"))},
        {"HeadImgUrl", player->value(QLatin1String("HeadImgUrl"))},
        {"PersonId", record[QLatin1String("LastPersonId")]},
        {"PersonLevel", record[QLatin1String("LastPersonLevels")]},
        {"Scores", record[QLatin1String("MaxScores")]},
        {"Lengths", record[QLatin1String("MaxLengths")]},
        {"Lifes", QString::number(record[QLatin1String("Powers")].toInteger())},
        {"Times", record[QLatin1String("MaxSeconds")]},
        {"Sex", player->value(QLatin1String("Sex"))},
        {"JoinTime", now()},
    };
    // The ranking stays ordered by score.
    const auto place = std::find_if(m_friends.begin(), m_friends.end(), [&](const QJsonObject &other) {
        // Scores 900, 500, 500 and 100 with a new 500 stop at the 100, so equal scores keep the
        // order they joined in.
        return other[QLatin1String("Scores")].toInteger() < row[QLatin1String("Scores")].toInteger();
    });
    // If no friend scores lower, place is end() and the new friend goes last.
    m_friends.insert(place, row);
    return ok(1);
}
