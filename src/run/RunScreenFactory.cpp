/*
 * Keeps the one run-screen maker in a function-local static. push uses that maker to make the
 * screen and pushes it, animated, onto the source's stack. When there is no maker, no stack or no
 * screen, push logs and returns false.
 */
#include "run/RunScreenFactory.h"

#include "platform/ui/NavigationStack.h"
#include "platform/ui/Screen.h"

#include <QDebug>
#include <QJsonDocument>

RunScreenFactory::Maker &RunScreenFactory::maker()
{
    static Maker instance;
    return instance;
}

void RunScreenFactory::install(Maker newMaker)
{
    maker() = std::move(newMaker);
}

bool RunScreenFactory::isInstalled()
{
    return bool(maker());
}

bool RunScreenFactory::push(platform::Screen *source, const QJsonObject &gameData)
{
    // Serialised before the checks so that either failure log can show the run data.
    const QByteArray described = QJsonDocument(gameData).toJson(QJsonDocument::Compact);
    platform::NavigationStack *stack = source ? source->navigationStack() : nullptr;
    if (!maker() || !stack) {
        qDebug().noquote() << "run screen not available; run data" << described << "not used";
        return false;
    }
    platform::Screen *runScreen = maker()(gameData);
    if (!runScreen) {
        qDebug().noquote() << "run screen not made; run data" << described << "not used";
        return false;
    }
    stack->push(runScreen, true);
    return true;
}
