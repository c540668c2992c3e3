/*
 * Shows one download as a list row: labels for title, size and state, plus a checkable round
 * button under a green ProgressBarView ring. fill drives both the button's checked state and the
 * ring from one DownloadOfflineMapModel::Row. resizeEvent gives the button and the ring the same
 * rectangle, and rebuilds the button's round style to fit it.
 */
#include "account/OffLineMapLoadTableViewCell.h"

#include "account/ProgressBarView.h"
#include "platform/ui/Scale.h"
#include "platform/ui/Theme.h"

#include <QLabel>
#include <QPushButton>

using platform::Theme;

OffLineMapLoadTableViewCell::OffLineMapLoadTableViewCell(QWidget *parent)
    : platform::ListRow(parent), m_titleLabel(new QLabel(this)), m_countLabel(new QLabel(this)),
      m_loadState(new QLabel(this)), m_downloadButton(new QPushButton(this)),
      m_progressBarView(new ProgressBarView(this))
{
    m_titleLabel->setObjectName("titleLabel");
    m_countLabel->setObjectName("countLabel");
    m_loadState->setObjectName("loadState");
    m_downloadButton->setObjectName("downloadButton");
    m_progressBarView->setObjectName("progressBarView");
    m_titleLabel->setFont(platform::Scale::font(16, true));
    for (QLabel *label : {m_titleLabel, m_countLabel, m_loadState}) {
        label->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::css(Theme::Colour::RowText)));
    }
    // The checked state carries row.running, and the ":checked" style colours a running download
    // differently.
    m_downloadButton->setCheckable(true);
    connect(m_downloadButton, &QPushButton::clicked, this, &OffLineMapLoadTableViewCell::downloadClicked);

    // The ring's colour, shadow and arc width are set once here; fill only moves its progress.
    m_progressBarView->progressBarColor = Qt::green;
    m_progressBarView->progressBarShadowOpacity = 0.1;
    m_progressBarView->progressBarArcWidth = 3.0;
}

void OffLineMapLoadTableViewCell::fill(const DownloadOfflineMapModel::Row &row)
{
    m_titleLabel->setText(row.title);
    m_countLabel->setText(row.count);
    m_loadState->setText(row.loadState);
    m_downloadButton->setChecked(row.running);
    // A paused ring takes its first run() as the word to go on, and ignores that value.
    if (m_progressBarView->isPaused())
        m_progressBarView->run(row.progress);
    // This call sets the row's progress, whether or not the previous call resumed a paused ring.
    m_progressBarView->run(row.progress);
    // A paused download's arc stands still; a finished one's completes its circle.
    if (!row.running && row.progress < 1)
        m_progressBarView->pause();
}

void OffLineMapLoadTableViewCell::resizeEvent(QResizeEvent *event)
{
    platform::ListRow::resizeEvent(event);
    m_titleLabel->setGeometry(designRect(16, 8, 250, 26));
    m_countLabel->setGeometry(designRect(16, 34, 120, 22));
    m_loadState->setGeometry(designRect(140, 34, 120, 22));
    const QRect button = designRect(290, 12, 40, 40);
    m_downloadButton->setGeometry(button);
    // A round button under the ring, whatever size the row gives it.
    m_downloadButton->setStyleSheet(
        QStringLiteral("QPushButton { border: none; border-radius: %1px; background: %2; }"
                       "QPushButton:checked { background: %3; }")
            .arg(button.height() / 2)
            .arg(Theme::css(Theme::Colour::BlueButton), Theme::css(Theme::Colour::BlueButtonPressed)));
    m_progressBarView->setGeometry(button);
}
