/*
 * Runs the simulated downloads: a repeating one-second timer owned by the model steps only the row
 * in m_running, and toggleDownload is the only place that starts it. stop always halts the timer
 * and clears m_running together, so ticks never reach a paused row. Each change is reported per
 * row through rowChanged, and additions through rowsChanged.
 */
#include "account/DownloadOfflineMapModel.h"

#include <QTimer>
#include <algorithm>

DownloadOfflineMapModel::DownloadOfflineMapModel(QObject *parent)
    : platform::ScreenModel(parent), m_timer(new QTimer(this))
{
    m_timer->setInterval(kStepMs);
    connect(m_timer, &QTimer::timeout, this, &DownloadOfflineMapModel::timerclick);
}

DownloadOfflineMapModel::Row DownloadOfflineMapModel::rowAt(int index) const
{
    if (index < 0 || index >= rowCount())
        return {};
    const map &record = m_maps[index];
    // Downloaded megabytes are progress times size: 0.35 of 30 reads "10.5M/30.0M".
    return {.title = record.title,
            .count = QString::asprintf("%.1fM/%.1fM", record.progress * record.sum, double(record.sum)),
            .loadState = record.state ? QStringLiteral("下载完成") : QStringLiteral("正在下载"),
            .progress = record.progress,
            .running = index == m_running};
}

void DownloadOfflineMapModel::addDownload(const QString &cityName)
{
    m_maps.append({.title = QStringLiteral("%1地图下载").arg(cityName.trimmed())});
    emit rowsChanged();
}

void DownloadOfflineMapModel::toggleDownload(int index)
{
    if (index < 0 || index >= rowCount())
        return;
    const int previous = m_running;
    stop();
    // A tap on the running row only pauses it (previous equals index), and a finished row is never
    // started again.
    if (previous != index && !m_maps[index].state) {
        m_running = index;
        m_timer->start();
        qInfo("开始下载");
    } else {
        qInfo("暂停下载");
    }
    // The row paused by this tap is redrawn too, so it stops showing as running.
    if (previous >= 0 && previous != index)
        emit rowChanged(previous);
    emit rowChanged(index);
}

void DownloadOfflineMapModel::timerclick()
{
    if (m_running < 0)
        return;
    const int index = m_running;
    map &record = m_maps[index];
    record.progress = std::min(1.0, record.progress + kStep);
    // Twenty additions of 0.05 need not reach exactly 1.0 in doubles, so the last step is caught
    // with a small tolerance and set to exactly 1.
    if (record.progress >= 1.0 - 1e-9) {
        record.progress = 1.0;
        record.state = true;
        stop();
    }
    emit rowChanged(index);
}

void DownloadOfflineMapModel::stop()
{
    m_timer->stop();
    m_running = -1;
}

void DownloadOfflineMapModel::back()
{
    emit goBack();
}
