#pragma once

#include "games/RuningTogetherInfo.h"
#include "model/RunStart.h"
#include "model/TogetherRunSetup.h"
#include "platform/http/LatestRequest.h"
#include "platform/ui/ScreenModel.h"

#include <QString>
#include <QStringList>

class HttpRequest;

// The together run on a field, apart from its widgets. At load it asks for the field's points (the reply is
// not used); at its first appearance it creates one together run on the field, a treasure run from the start
// point "A0", and keeps it for the whole visit, so coming back from the run screen shows the same run and QR
// code. The rows show the run's creation time, runners, kind and field; the QR code carries the run's share
// link. Start hands the run screen this together run with its id and its field's points.
//
// A creation that could not be sent, or whose reply names no run (no "YPID"), is told ("加载错误"); one the
// server refuses is told in Chinese ("一起跑创建失败"), its reason in the log only. A creation whose answer
// was lost or unreadable may still have made a run, which no call of the server reads back: the player is
// told the result is unknown (and a new creation may then leave the server holding two). Each leaves the
// rows empty, with no QR code and no start, and offers "重试" beside "取消", so the visit is never a dead
// end. A field id that is empty is never sent: such a visit has no run. One creation is under way at a time;
// replies are bound to the model.
class JoinRunModel : public platform::ScreenModel
{
    Q_OBJECT

public:
    // The button that leaves the screen.
    static constexpr int backTag = 1;

    static QString refusedText() { return QStringLiteral("一起跑创建失败"); }
    static QString unknownText() { return QStringLiteral("网络不稳定，未能确认一起跑是否已创建"); }
    static QString retryTitle() { return QStringLiteral("重试"); }

    JoinRunModel(const TogetherRunSetup &setup, const HttpRequest &server, QObject *parent = nullptr);

    const TogetherRunSetup &setup() const { return m_setup; }
    // The run created on this visit; empty until its reply arrives.
    const RuningTogetherInfo &info() const { return m_info; }
    // The texts of the four rows: creation time, "<n>人", "寻宝跑" or "自由模式", the field's name.
    static QStringList rowTexts(const RuningTogetherInfo &info);
    QStringList rowTexts() const { return rowTexts(m_info); }
    // The share link of the run for its QR code; empty without a run.
    QString qrLink() const;
    // Whether there is a run to start.
    bool canStart() const { return !m_info.YPID().isEmpty(); }

    // The screen's view was loaded: once per screen.
    void load();
    // The screen came on screen; the first time creates the run.
    void appeared();

    void start();
    // A tap on the button of that tag.
    void buttonTapped(int tag);

signals:
    // The run and what shows of it changed.
    void runChanged();
    void openRun(const RunStart &start);
    void goBack();

private:
    void createRun();
    void takeRun(const RuningTogetherInfo &info);
    // A creation that made no run, told with "取消" and "重试".
    void offerRetry(const QString &message);
    // "重试": a new creation, unless there is a run or one is under way.
    void retry();

    const TogetherRunSetup m_setup;
    const HttpRequest &m_server;
    RuningTogetherInfo m_info;
    bool m_creationAsked = false;
    platform::LatestRequest m_creation;
};
