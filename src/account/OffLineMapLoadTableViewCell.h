#pragma once

#include "account/DownloadOfflineMapModel.h"
#include "platform/ui/ListRow.h"

class ProgressBarView;
class QLabel;
class QPushButton;

// One row of the download list: its title, "<done>M/<size>M", its state, and the download button with the
// green progress ring over it (the ring lets taps through to the button).
class OffLineMapLoadTableViewCell : public platform::ListRow
{
    Q_OBJECT

public:
    static constexpr double rowHeight = 64;

    explicit OffLineMapLoadTableViewCell(QWidget *parent = nullptr);

    void fill(const DownloadOfflineMapModel::Row &row);

    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *countLabel() const { return m_countLabel; }
    QLabel *loadState() const { return m_loadState; }
    QPushButton *downloadButton() const { return m_downloadButton; }
    ProgressBarView *progressBarView() const { return m_progressBarView; }

signals:
    void downloadClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_titleLabel;
    QLabel *m_countLabel;
    QLabel *m_loadState;
    QPushButton *m_downloadButton;
    ProgressBarView *m_progressBarView;
};
