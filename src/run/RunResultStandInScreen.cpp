/*
 * Builds the screen that shows a finished run's result. The constructor keeps only the result's
 * game data. viewDidLoad makes a back button and a label with one line per key, and placeViews
 * lays both out in scaled points, again on each resize once they exist. The back button goes to
 * the root of the navigation stack.
 */
#include "run/RunResultStandInScreen.h"

#include "platform/ui/ImageButton.h"
#include "platform/ui/NavigationStack.h"
#include "platform/ui/Scale.h"

#include <QLabel>

using platform::Scale;

RunResultStandInScreen::RunResultStandInScreen(const RunResult &result, QWidget *parent)
    : platform::Screen(parent), m_gameData(result.gameData)
{}

void RunResultStandInScreen::viewDidLoad()
{
    setObjectName("resultStandIn");
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#resultStandIn { background: #2b3a4a; }"));

    m_backBtn = new platform::ImageButton(this);
    m_backBtn->setObjectName("backBtn");
    m_backBtn->setAccessibleName(QStringLiteral("返回"));
    m_backBtn->setBackgroundImage("back_btn.png");
    connect(m_backBtn, &platform::ImageButton::clicked, this, [this] {
        // Pops only while this screen is on top, so a tap that arrives after another screen was
        // pushed over it does nothing.
        if (navigationStack() && navigationStack()->topScreen() == this)
            navigationStack()->popToRoot(true);
    });

    // One "key: value" line per entry of the result, in the order of the keys.
    QStringList lines;
    for (auto entry = m_gameData.constBegin(); entry != m_gameData.constEnd(); ++entry)
        lines.append(entry.key() + QStringLiteral(": ") + entry.value().toVariant().toString());
    m_gameDataLabel = new QLabel(lines.join(QLatin1Char('\n')), this);
    m_gameDataLabel->setObjectName("gameDataLabel");
    m_gameDataLabel->setAlignment(Qt::AlignCenter);
    m_gameDataLabel->setStyleSheet(QStringLiteral("color: #ffffff;"));
    placeViews();
}

void RunResultStandInScreen::resizeEvent(QResizeEvent *event)
{
    platform::Screen::resizeEvent(event);
    // A resize can come before viewDidLoad has built the views, so the back button's pointer tells
    // whether they exist yet.
    if (m_backBtn)
        placeViews();
}

void RunResultStandInScreen::placeViews()
{
    m_backBtn->setGeometry(Scale::rect(8, 18, 44, 44));
    m_gameDataLabel->setGeometry(Scale::rect(20, 100, 335, 480));
    m_gameDataLabel->setFont(Scale::font(16, true));
}
