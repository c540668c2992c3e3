#pragma once

#include "platform/ui/ScreenModel.h"

#include <QList>
#include <QString>

class QTimer;

// The download list's simulated downloads, apart from their widgets: rows added by a typed city name, each
// with its own progress from 0 to 1, of which one runs at a time. A running row gains 0.05 a step (one a
// second) until it is full, then reads "下载完成"; a tap on its button pauses it, a tap on another row's
// pauses it and runs that one. Nothing leaves the machine, and nothing runs on once the model is gone.
class DownloadOfflineMapModel : public platform::ScreenModel
{
    Q_OBJECT

public:
    static constexpr double kStep = 0.05;
    static constexpr int kStepMs = 1000;

    // One row; the class is named so in the storyboard's download list.
    struct map
    {
        QString title;
        float sum = 30.0f; // megabytes
        double progress = 0;
        bool state = false; // done

        friend bool operator==(const map &, const map &) = default;
    };

    // What a row shows.
    struct Row
    {
        QString title;
        QString count;     // "%.1fM/%.1fM"
        QString loadState; // "正在下载" or "下载完成"
        double progress = 0;
        bool running = false;

        friend bool operator==(const Row &, const Row &) = default;
    };

    explicit DownloadOfflineMapModel(QObject *parent = nullptr);

    int rowCount() const { return int(m_maps.size()); }
    Row rowAt(int index) const;
    // The running row, or -1.
    int runningRow() const { return m_running; }

    // Adds "<name>地图下载".
    void addDownload(const QString &cityName);
    // Starts or pauses the row's download.
    void toggleDownload(int index);
    // One step of the running download.
    void timerclick();
    void back();

signals:
    void rowsChanged();
    void rowChanged(int index);
    void goBack();

private:
    void stop();

    QList<map> m_maps;
    int m_running = -1;
    QTimer *m_timer;
};
