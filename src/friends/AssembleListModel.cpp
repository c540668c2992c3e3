/*
 * Runs the gathering-order list's paging and its per-row address lookups. refresh and
 * fetchNextPage each own a LatestRequest, whose context is given to every reply handler and delay
 * timer. Replies go to takeFirstPage or takeNextPage, which keep m_orders and m_addresses
 * row-aligned and start fetchDetails for the new rows; failures go to failPage. Detail replies
 * write into m_addresses under m_rowsContext, which each first page replaces.
 */
#include "friends/AssembleListModel.h"

#include "net/HttpRequest.h"
#include "platform/ui/Timers.h"

#include <QDebug>

namespace {

// The list asks for every region, not the player's own.
const QString anyRegion;

} // namespace

AssembleListModel::AssembleListModel(const HttpRequest &server, QObject *parent)
    : ScreenModel(parent), m_server(server), m_rowsContext(std::make_unique<QObject>())
{}

AssembleListModel::~AssembleListModel() = default;

AssembleListModel::Row AssembleListModel::rowAt(int index) const
{
    // An index of -1, or an index equal to the size (the see-more row), gives an empty Row.
    if (index < 0 || index >= m_orders.size())
        return {};
    const JijieOrder &order = m_orders.at(index);
    return {.title = order.Title(), .time = order.JJDateTime(), .address = m_addresses.at(index)};
}

void AssembleListModel::refresh()
{
    // Dropping the load-more keeps its reply from appending to the page 1 that is about to replace
    // the list.
    m_moreRequest.cancel();
    QObject *context = m_refreshRequest.start();
    m_server.jiJie().getJijielingWithProvince(
        context, anyRegion, anyRegion, anyRegion, 1,
        [this, context](const ServerReply &reply) {
            m_refreshRequest.finish(context);
            takeFirstPage(reply);
        },
        [this, context](const platform::HttpError &) {
            m_refreshRequest.finish(context);
            failPage();
        });
}

void AssembleListModel::loadMore()
{
    fetchNextPage(loadMoreDelaySeconds);
}

void AssembleListModel::selectRow(int row)
{
    if (isSeeMoreRow(row))
        fetchNextPage(0);
}

void AssembleListModel::fetchNextPage(double delaySeconds)
{
    // The page under way ends the spinners when its reply comes.
    if (m_refreshRequest.isPending() || m_moreRequest.isPending())
        return;
    QObject *context = m_moreRequest.start();
    // The page is fixed when it is asked for, not when it is sent: with m_lastPage at 2, the
    // request is for page 3 even if it goes out 1 s later.
    const qint64 page = m_lastPage + 1;
    const auto send = [this, context, page] {
        m_server.jiJie().getJijielingWithProvince(
            context, anyRegion, anyRegion, anyRegion, page,
            [this, context, page](const ServerReply &reply) {
                m_moreRequest.finish(context);
                takeNextPage(reply, page);
            },
            [this, context](const platform::HttpError &) {
                m_moreRequest.finish(context);
                failPage();
            });
    };
    // The delay timer gets the request's context, as the reply handlers do.
    if (delaySeconds > 0)
        platform::after(context, delaySeconds, send);
    else
        send();
}

void AssembleListModel::takeFirstPage(const ServerReply &reply)
{
    m_orders = JijieOrder::listFromJson(reply.data());
    qInfo().noquote() << QStringLiteral("gathering orders: %1 received for page 1").arg(m_orders.size());
    // An empty page 1 leaves the counter at 0, so the next load-more asks for page 1 again.
    m_lastPage = m_orders.isEmpty() ? 0 : 1;
    m_addresses.clear();
    for (const JijieOrder &order : std::as_const(m_orders))
        m_addresses.append(order.ADRText());
    // The rows show other orders now: details still owed to the old ones must not land in them.
    m_rowsContext = std::make_unique<QObject>();
    // This comes after the new context is made, so these detail requests belong to it.
    fetchDetails(0);
    emit ordersChanged();
    emit loadingEnded();
}

void AssembleListModel::takeNextPage(const ServerReply &reply, qint64 page)
{
    const QList<JijieOrder> received = JijieOrder::listFromJson(reply.data());
    qInfo().noquote()
        << QStringLiteral("gathering orders: %1 received for page %2").arg(received.size()).arg(page);
    // An empty page leaves m_lastPage as it is, so that page is asked for again; loadingEnded
    // still stops the spinners.
    if (!received.isEmpty()) {
        m_lastPage = page;
        // This is the first new row: with 10 rows and a page of 10, details are asked for rows 10
        // to 19.
        const qsizetype from = m_orders.size();
        m_orders.append(received);
        for (const JijieOrder &order : received)
            m_addresses.append(order.ADRText());
        fetchDetails(from);
        emit ordersChanged();
    }
    emit loadingEnded();
}

void AssembleListModel::failPage()
{
    // The rows and m_lastPage are untouched, so the same page is asked for next time.
    emit loadingEnded();
    emit error(loadFailedText);
}

void AssembleListModel::fetchDetails(qsizetype from)
{
    QObject *context = m_rowsContext.get();
    for (qsizetype row = from; row < m_orders.size(); ++row) {
        m_server.jiJie().getJijieOrderInfoWithIIDD(
            context, m_orders.at(row).IIDD(), [this, row](const ServerReply &reply) {
                // Rows only grow while their context lives, so the row still shows the order asked about.
                const JijieOrder detail(reply.data());
                // A detail without ADRText keeps the list's address. Only a reply handler is
                // given, so a failed detail changes nothing.
                if (!detail.hasADRText() || row >= m_addresses.size())
                    return;
                m_addresses[row] = detail.ADRText();
                emit rowChanged(int(row));
            });
    }
}

void AssembleListModel::back()
{
    emit goBack();
}
