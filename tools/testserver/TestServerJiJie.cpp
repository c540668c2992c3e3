/*
 * Handles the KX_JiJie calls on m_orders. addOrder puts a new order at the front of the list.
 * Orders can be listed by region or inside a box, a page at a time by PageNo, or fetched alone by
 * IIDD.
 */
#include "TestServerCall.h"
#include "TestServerRows.h"
#include "TestServerState.h"

#include <QJsonArray>

using namespace serverRows;

// KX_JiJie

TestServerState::Answer TestServerState::addOrder(const Call &call)
{
    const QString title = call.text("Title").trimmed();
    if (title.isEmpty())
        return refused(QStringLiteral("集结令标题不能为空"));
    // IIDD and UserId are stored as strings here, unlike the numeric ids of game rows.
    QJsonObject order{{"IIDD", QString::number(nextId(m_orders, "IIDD"))},
                      {"UserId", QString::number(me())},
                      {"NickName", m_user.value(QLatin1String("NickName"))},
                      {"AddDate", now()}};
    // Every listed key is stored as the text read for it, whether or not the call sent it.
    for (const char *key :
         {"Title", "ADRLat", "ADRLng", "ADRText", "ADR_Province", "ADR_City", "ADR_District", "Types",
          "JJDateTime", "Limit_Sex", "Limit_Old_From", "Limit_Old_To"})
        order[QLatin1String(key)] = call.text(key);
    m_orders.prepend(order); // newest first, as the lists show them
    return ok(order);
}

TestServerState::Answer TestServerState::ordersByRegion(const Call &call)
{
    return ok(page(filtered(m_orders,
                            [&](const QJsonObject &order) {
                                // Each of Province, City and District narrows the list only when
                                // it is sent and not empty; it is compared with the order's ADR_
                                // field of the same kind.
                                return call.sameOrUnasked("Province", order[QLatin1String("ADR_Province")]) &&
                                       call.sameOrUnasked("City", order[QLatin1String("ADR_City")]) &&
                                       call.sameOrUnasked("District", order[QLatin1String("ADR_District")]);
                            }),
                   call.text("PageNo")));
}

TestServerState::Answer TestServerState::ordersInBox(const Call &call)
{
    return ok(page(filtered(m_orders,
                            [&](const QJsonObject &order) {
                                // Every order passes unless all four corners parse as numbers; the
                                // order's ADRLat and ADRLng are stored as text, and insideBox
                                // reads that text as numbers.
                                return call.insideBox(order[QLatin1String("ADRLat")],
                                                      order[QLatin1String("ADRLng")]);
                            }),
                   call.text("PageNo")));
}

TestServerState::Answer TestServerState::orderById(const Call &call)
{
    const qsizetype index = indexOf(m_orders, "IIDD", call.number("IIDD"));
    if (index < 0)
        return refused(QStringLiteral("集结令不存在"));
    return ok(m_orders[index]);
}
