#pragma once

#include "model/TogetherRunSetup.h"
#include "platform/http/LatestRequest.h"
#include "platform/ui/ScreenModel.h"

#include <QString>
#include <QStringList>

class HttpRequest;

// The together-run hub's rules, apart from its widgets: five picture rows leading to the runners nearby, the
// gathering orders, the together run on a field, the treasure-hunt games and an entry still to come. At load
// it asks the server for the sports field nearest a fixed point of Shenzhen and keeps that field's id for the
// together run.
//
// The together run is never opened without a field: a tap on its row before the field is known asks again
// (or waits for the request under way) and opens the run once the field arrives, or tells the player that no
// field is to be had. Replies are bound to the model, so one that comes after the hub is gone does nothing.
class TogetherRunModel : public platform::ScreenModel
{
    Q_OBJECT

public:
    enum Row
    {
        RunnersRow,
        GatheringOrdersRow,
        TogetherRunRow,
        TreasureHuntRow,
        ComingSoonRow,
    };

    explicit TogetherRunModel(const HttpRequest &server, QObject *parent = nullptr);

    // The rows' pictures, in row order.
    static QStringList rowImages();
    // The id the together run will use; empty until the fields reply brings one.
    QString fieldID() const { return m_fieldID; }

    // The hub's view was loaded: once per hub.
    void load();
    // A tap on row `row` of Row.
    void selectRow(int row);
    void back();

signals:
    void openRunnersList();
    void openGatheringOrders();
    void openTogetherRun(const TogetherRunSetup &setup);
    void openTreasureHuntGames();
    void goBack();

private:
    void askForField();
    void openTogetherRunWhenFieldKnown();
    // The player waits for the field only once the together run was asked for.
    void updateLoading();

    const HttpRequest &m_server;
    QString m_fieldID;
    platform::LatestRequest m_fieldRequest;
    // The together run was tapped before its field was known.
    bool m_togetherRunWaitsForField = false;
};
