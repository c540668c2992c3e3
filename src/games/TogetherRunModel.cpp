/*
 * Resolves the together run's field once at load, and turns the hub's row taps into signals.
 * askForField stores the id taken from the fields reply. openTogetherRunWhenFieldKnown then acts
 * only when a tap is waiting: it opens the run, or it prompts that no field is near. updateLoading
 * shows the spinner only during that wait.
 */
#include "games/TogetherRunModel.h"

#include "model/SportsFields.h"
#include "net/HttpRequest.h"

#include <utility>

namespace {

// The fixed point whose nearest field the together run uses.
const QString fieldCity = QStringLiteral("深圳市");
const QString fieldLongitude = QStringLiteral("113.952282");
const QString fieldLatitude = QStringLiteral("22.562138");

} // namespace

TogetherRunModel::TogetherRunModel(const HttpRequest &server, QObject *parent)
    : ScreenModel(parent), m_server(server)
{}

QStringList TogetherRunModel::rowImages()
{
    return {QStringLiteral("seek_runner.png"), QStringLiteral("assembleOrther.png"),
            QStringLiteral("join_run.png"), QStringLiteral("hunt_race.png"), QStringLiteral("tear_name.png")};
}

void TogetherRunModel::load()
{
    askForField();
}

void TogetherRunModel::askForField()
{
    QObject *context = m_fieldRequest.start();
    m_server.fields().getFieldsWithCity(
        context, fieldCity, fieldLongitude, fieldLatitude,
        [this, context](const ServerReply &reply) {
            m_fieldRequest.finish(context);
            // The reply's result replaces the stored id. If it yields an empty id, a waiting tap
            // gets the no-field prompt.
            m_fieldID = SportsFields::firstFieldId(reply.data());
            openTogetherRunWhenFieldKnown();
        },
        [this, context](const platform::HttpError &) {
            m_fieldRequest.finish(context);
            // On a transport error the id stays as it was, and any waiting tap is answered with
            // whatever id is stored.
            openTogetherRunWhenFieldKnown();
        });
}

void TogetherRunModel::openTogetherRunWhenFieldKnown()
{
    // std::exchange tests and clears the wait in one step, so a tap is answered once. With no tap
    // waiting, a reply only stores the id.
    if (!std::exchange(m_togetherRunWaitsForField, false))
        return;
    // Runs after the flag is cleared, so the spinner stops before the run opens or the prompt
    // shows.
    updateLoading();
    if (m_fieldID.isEmpty())
        emit prompt({.title = QString(),
                     .message = QStringLiteral("附近没有可用的场地"),
                     .buttons = {{platform::Prompt::okTitle(), {}}}});
    else
        emit openTogetherRun({.fieldID = m_fieldID});
}

void TogetherRunModel::updateLoading()
{
    setLoading(m_togetherRunWaitsForField);
}

void TogetherRunModel::selectRow(int row)
{
    switch (row) {
    case RunnersRow:
        emit openRunnersList();
        break;
    case GatheringOrdersRow:
        emit openGatheringOrders();
        break;
    case TogetherRunRow:
        if (!m_fieldID.isEmpty()) {
            emit openTogetherRun({.fieldID = m_fieldID});
        } else if (!m_togetherRunWaitsForField) {
            m_togetherRunWaitsForField = true;
            updateLoading();
            // A request already under way will end in openTogetherRunWhenFieldKnown, so setting
            // the flag is enough. Otherwise a new request is sent.
            if (!m_fieldRequest.isPending())
                askForField();
        }
        break;
    case TreasureHuntRow:
        emit openTreasureHuntGames();
        break;
    case ComingSoonRow:
        emit prompt({.title = QStringLiteral("敬请期待"),
                     .message = QString(),
                     .buttons = {{platform::Prompt::okTitle(), {}}}});
        break;
    default:
        break;
    }
}

void TogetherRunModel::back()
{
    emit goBack();
}
