/*
 * A white screen with one flat back button at (10, 25), 60 × 34, each value passed through
 * Scale::pt; a click calls back(), which pops the screen.
 */
#include "util/PlayViewController.h"

#include "platform/ui/Scale.h"

#include <QPushButton>

using platform::Scale;

PlayViewController::PlayViewController(QWidget *parent) : platform::Screen(parent)
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    m_backButton = new QPushButton(QStringLiteral("返回"), this);
    m_backButton->setObjectName(QStringLiteral("backButton"));
    m_backButton->setGeometry(QRectF(Scale::pt(10), Scale::pt(25), Scale::pt(60), Scale::pt(34)).toRect());
    m_backButton->setFlat(true);
    connect(m_backButton, &QPushButton::clicked, this, [this] { back(m_backButton); });
}

void PlayViewController::back(QObject *sender)
{
    // The sender plays no part; any caller pops the screen.
    Q_UNUSED(sender)
    popScreen();
}
