/*
 * Runs the join-run screen's single creation request. appeared starts it once. createRun sends it
 * under m_creation, whose context both reply callbacks hold, and CallOutcome sorts each reply into
 * a kept run or a retry prompt. retry sends again only while there is no run and no request
 * pending, and takeRun announces a kept run with runChanged.
 */
#include "games/JoinRunModel.h"

#include "net/CallOutcome.h"
#include "net/HttpRequest.h"
#include "util/CreateQRCode.h"

#include <utility>

namespace {

// The kind of run created: a treasure run.
const QString treasureRunType = QStringLiteral("2");
// Compared with the run's Types() in rowTexts; it is the same kind as the string sent on creation.
constexpr qint64 treasureRun = 2;
const QString startPoint = QStringLiteral("A0");

} // namespace

JoinRunModel::JoinRunModel(const TogetherRunSetup &setup, const HttpRequest &server, QObject *parent)
    : ScreenModel(parent), m_setup(setup), m_server(server)
{}

QStringList JoinRunModel::rowTexts(const RuningTogetherInfo &info)
{
    // Every Types value other than treasureRun gets the second label.
    return {info.CreateTime(), QStringLiteral("%1人").arg(info.YPCounts()),
            info.Types() == treasureRun ? QStringLiteral("寻宝跑") : QStringLiteral("自由模式"),
            info.FieldName()};
}

QString JoinRunModel::qrLink() const
{
    // The link is made from the run's YPID under the "YuePao" kind.
    return canStart() ? CreateQRCode().qrCodeWithString(QStringLiteral("YuePao"), m_info.YPID()) : QString();
}

void JoinRunModel::load()
{
    // Without a field id nothing is asked for; for that case appeared tells the load error
    // instead.
    if (m_setup.fieldID.isEmpty())
        return;
    m_server.points().getFieldPiontWithFieldId(this, m_setup.fieldID, nullptr, nullptr);
}

void JoinRunModel::appeared()
{
    // std::exchange sets the flag and returns its old value, so only the first appearance goes on,
    // including after a return from the run screen.
    if (std::exchange(m_creationAsked, true))
        return;
    if (m_setup.fieldID.isEmpty()) {
        tell({}, CallOutcome::loadErrorText);
        return;
    }
    createRun();
}

void JoinRunModel::createRun()
{
    // finish with this same context ends the pending state, which retry checks before sending
    // again.
    QObject *context = m_creation.start();
    m_server.yuePao().createYuePaoInfoWithType(
        context, treasureRunType, m_setup.fieldID, startPoint,
        [this, context](const ServerReply &reply) {
            m_creation.finish(context);
            switch (CallOutcome::of(reply, "AddYuePao")) {
            case CallOutcome::Kind::Done:
                // Even a Done reply goes through takeRun, which turns away a run without a YPID.
                takeRun(RuningTogetherInfo(reply.data()));
                return;
            case CallOutcome::Kind::Unknown:
                offerRetry(unknownText());
                return;
            // Refused and NotSent both get the refused text.
            case CallOutcome::Kind::Refused:
            case CallOutcome::Kind::NotSent:
                offerRetry(refusedText());
                return;
            }
        },
        [this, context](const platform::HttpError &error) {
            m_creation.finish(context);
            // For transport errors, an unknown outcome gets the unknown text and every other kind
            // gets the load error.
            offerRetry(CallOutcome::of(error) == CallOutcome::Kind::Unknown ? unknownText()
                                                                            : CallOutcome::loadErrorText);
        });
}

void JoinRunModel::takeRun(const RuningTogetherInfo &info)
{
    if (info.YPID().isEmpty()) {
        offerRetry(CallOutcome::loadErrorText);
        return;
    }
    // A run is stored only when it has an id, so canStart tells whether one exists.
    m_info = info;
    emit runChanged();
}

void JoinRunModel::offerRetry(const QString &message)
{
    // Without a run the screen has nothing to start, and the server has no call that reads a together run
    // back: the player decides whether to make one again.
    emit prompt({.title = QString(),
                 .message = message,
                 .buttons = {{platform::Prompt::cancelTitle(), {}}, {retryTitle(), [this] { retry(); }}}});
}

void JoinRunModel::retry()
{
    // Stops a repeated tap from sending a second creation while one is pending or after a run
    // exists.
    if (!m_creation.isPending() && !canStart())
        createRun();
}

void JoinRunModel::start()
{
    // The run screen gets the kept run's id and its points.
    if (canStart())
        emit openRun(RunStart::togetherRun(m_info.YPID(), m_info.Points()));
}

void JoinRunModel::buttonTapped(int tag)
{
    // Only backTag is handled; any other tag is ignored.
    if (tag == backTag)
        emit goBack();
}
