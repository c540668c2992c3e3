#include "games/JoinRunModel.h"

#include "net/HttpRequest.h"
#include "util/CreateQRCode.h"

#include <utility>

namespace {

// The kind of run created: a treasure run.
const QString treasureRunType = QStringLiteral("2");
constexpr qint64 treasureRun = 2;
const QString startPoint = QStringLiteral("A0");

} // namespace

JoinRunModel::JoinRunModel(const TogetherRunSetup &setup, const HttpRequest &server, QObject *parent)
    : ScreenModel(parent), m_setup(setup), m_server(server)
{}

QStringList JoinRunModel::rowTexts(const RuningTogetherInfo &info)
{
    return {info.CreateTime(), QStringLiteral("%1人").arg(info.YPCounts()),
            info.Types() == treasureRun ? QStringLiteral("寻宝跑") : QStringLiteral("自由模式"),
            info.FieldName()};
}

QString JoinRunModel::qrLink() const
{
    return canStart() ? CreateQRCode().qrCodeWithString(QStringLiteral("YuePao"), m_info.YPID()) : QString();
}

void JoinRunModel::load()
{
    if (m_setup.fieldID.isEmpty())
        return;
    m_server.points().getFieldPiontWithFieldId(this, m_setup.fieldID, nullptr, nullptr);
}

void JoinRunModel::appeared()
{
    if (std::exchange(m_creationAsked, true))
        return;
    if (m_setup.fieldID.isEmpty()) {
        creationFailed();
        return;
    }
    createRun();
}

void JoinRunModel::createRun()
{
    m_server.yuePao().createYuePaoInfoWithType(
        this, treasureRunType, m_setup.fieldID, startPoint,
        [this](const ServerReply &reply) {
            const RuningTogetherInfo info(reply.data());
            if (info.YPID().isEmpty()) {
                creationFailed();
                return;
            }
            m_info = info;
            emit runChanged();
        },
        [this](const platform::HttpError &) { creationFailed(); });
}

void JoinRunModel::creationFailed()
{
    emit prompt({.title = QString(),
                 .message = QStringLiteral("加载错误"),
                 .buttons = {{QStringLiteral("确定"), {}}}});
}

void JoinRunModel::start()
{
    if (canStart())
        emit openRun(RunStart::togetherRun(m_info.YPID(), m_info.Points()));
}

void JoinRunModel::buttonTapped(int tag)
{
    if (tag == backTag)
        emit goBack();
}
