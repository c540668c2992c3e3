#pragma once

#include "model/JijieOrder.h"
#include "platform/http/LatestRequest.h"
#include "platform/ui/ScreenModel.h"

#include <QList>
#include <QString>
#include <memory>

class HttpRequest;
class ServerReply;

// The gathering orders' list without its widgets: the orders the server lists for every region (Province,
// City and District empty), ten a page, and one last row, "查看更多", after them.
//
// Paging: a refresh (each appearance, each pull) asks for page 1 and replaces the list; a load-more (1 s
// after the footer fires) and a tap on "查看更多" (at once) append the page after the last one that brought
// orders. The counter is the list's own and moves only with a page that brought orders, so a failed or empty
// page is asked for again. Only the latest refresh's reply counts, and a refresh drops a load-more still
// under way; a load-more asked while a page is awaited is left to that page. Each reply or failure ends the
// spinners (loadingEnded); a failure says "加载失败" and keeps the rows. A reply whose "Data" is not an array
// of orders is a page without orders.
//
// Each order shown is asked for again by its IIDD; the reply's "ADRText" becomes the row's address only while
// the row still shows that order (a refresh puts new orders in every row and drops the replies still owed to
// the old ones). Until then the row shows the list's own address; a failed detail keeps it.
class AssembleListModel : public platform::ScreenModel
{
    Q_OBJECT

public:
    static constexpr double loadMoreDelaySeconds = 1.0;
    static inline const QString loadFailedText = QStringLiteral("加载失败");
    static inline const QString seeMoreText = QStringLiteral("查看更多");

    // What an order's row shows.
    struct Row
    {
        QString title = {};
        QString time = {};
        QString address = {};

        friend bool operator==(const Row &, const Row &) = default;
    };

    explicit AssembleListModel(const HttpRequest &server, QObject *parent = nullptr);
    ~AssembleListModel() override;

    const QList<JijieOrder> &orders() const { return m_orders; }
    // The orders' rows and the last one.
    int rowCount() const { return int(m_orders.size()) + 1; }
    bool isSeeMoreRow(int row) const { return row == m_orders.size(); }
    // The row of order `index`; empty for any other index.
    Row rowAt(int index) const;
    // The last page that brought orders since the last refresh; 0 for none.
    qint64 lastPage() const { return m_lastPage; }

    void refresh();
    // The footer's load-more: the next page, asked for after loadMoreDelaySeconds.
    void loadMore();
    // A row tap: "查看更多" asks for the next page at once; an order's row does nothing more.
    void selectRow(int row);
    void back();

signals:
    // The whole list is to be shown afresh.
    void ordersChanged();
    // The address of one row changed.
    void rowChanged(int row);
    // The refresh and load-more spinners stop.
    void loadingEnded();
    void goBack();

private:
    void fetchNextPage(double delaySeconds);
    void takeFirstPage(const ServerReply &reply);
    void takeNextPage(const ServerReply &reply, qint64 page);
    void failPage();
    void fetchDetails(qsizetype from);

    const HttpRequest &m_server;
    QList<JijieOrder> m_orders;
    // The address each row shows, by row.
    QList<QString> m_addresses;
    qint64 m_lastPage = 0;
    platform::LatestRequest m_refreshRequest;
    platform::LatestRequest m_moreRequest;
    // The context of the detail requests for the orders shown since the last refresh's reply.
    std::unique_ptr<QObject> m_rowsContext;
};
