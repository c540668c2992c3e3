/*
 * Animation helpers built on Qt's animation classes, parented to the widget or target so that they
 * die with it. Every animation started here is tagged with a dynamic property, and animationsOf
 * uses the tag to tell these apart from other child animations. isAnimating, finishAll and
 * removeAll all work through animationsOf. A translation is kept as two widget properties, the
 * offset and the position the widget was moved to. A new offset can then apply to the layout
 * position even if the layout moved the widget in between. rotate reuses one named child animation
 * per view; the other helpers make a new animation on each call.
 */
#include "Animations.h"

#include "ImageView.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QVariantAnimation>
#include <QWidget>
#include <algorithm>
#include <numbers>

namespace platform {

namespace {

// Dynamic properties: which animations and effects are ours, and where translate() last put a widget, so a
// later call (or a move by the widget's layout in between) can tell its layout position.
constexpr char kStartedHere[] = "_runquestAnimation";
constexpr char kOffset[] = "_runquestTranslation";
constexpr char kPlacedAt[] = "_runquestTranslatedPos";
// The name of rotate's turn, the one a view keeps.
constexpr char kTurn[] = "_runquestTurn";

void setTranslation(QWidget *widget, QPointF offset)
{
    const QPoint oldOffset = widget->property(kOffset).toPointF().toPoint();
    const QVariant placedAt = widget->property(kPlacedAt);
    // If the widget still sits where it was last placed, the old offset is taken off to get back
    // the layout position; otherwise its current position is the layout position. E.g. layout
    // (10,0) with offset (5,0) placed it at (15,0), so a new offset (8,0) gives (18,0). Had the
    // layout moved it to (20,0) first, the result is (28,0).
    const bool stillWherePlaced = placedAt.isValid() && widget->pos() == placedAt.toPoint();
    const QPoint layoutPosition = stillWherePlaced ? widget->pos() - oldOffset : widget->pos();
    const QPoint placed = layoutPosition + offset.toPoint();
    widget->move(placed);
    widget->setProperty(kOffset, offset);
    widget->setProperty(kPlacedAt, placed);
}

QAbstractAnimation *startMarked(QAbstractAnimation *animation)
{
    animation->setProperty(kStartedHere, true);
    // An endless animation is kept when stopped, so animationsOf still finds it; a finite one
    // deletes itself when it stops.
    animation->start(animation->loopCount() < 0 ? QAbstractAnimation::KeepWhenStopped
                                                : QAbstractAnimation::DeleteWhenStopped);
    return animation;
}

QPropertyAnimation *propertyAnimation(QObject *target, const QByteArray &property, const QVariant &from,
                                      const QVariant &to, int ms, QObject *owner)
{
    auto *animation = new QPropertyAnimation(target, property, owner);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(ms);
    return animation;
}

} // namespace

QAbstractAnimation *Animations::translate(QWidget *widget, QPointF from, QPointF to, int ms, bool keepAtEnd)
{
    auto *animation = new QVariantAnimation(widget);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(ms);
    QObject::connect(animation, &QVariantAnimation::valueChanged, widget,
                     [widget](const QVariant &offset) { setTranslation(widget, offset.toPointF()); });
    // Offset zero at the end returns the widget to its layout position.
    if (!keepAtEnd)
        QObject::connect(animation, &QAbstractAnimation::finished, widget,
                         [widget] { setTranslation(widget, {}); });
    // Applied before the animation starts, so the widget is already at `from`.
    setTranslation(widget, from);
    return startMarked(animation);
}

QAbstractAnimation *Animations::rotateForever(ImageView *view, int msPerTurn)
{
    auto *animation = propertyAnimation(view, "rotation", 0.0, 2 * std::numbers::pi, msPerTurn, view);
    // A loop count of -1 makes startMarked keep the animation when it is stopped.
    animation->setLoopCount(-1);
    return startMarked(animation);
}

QAbstractAnimation *Animations::rotate(ImageView *view, double fromRadians, double toRadians, int ms)
{
    // Looked up by object name among direct children only.
    auto *turn = view->findChild<QPropertyAnimation *>(QLatin1String(kTurn), Qt::FindDirectChildrenOnly);
    if (turn) {
        // Stopped before retargeting; being kept when stopped, it is not deleted.
        turn->stop();
        turn->setStartValue(fromRadians);
        turn->setEndValue(toRadians);
        turn->setDuration(ms);
    } else {
        turn = propertyAnimation(view, "rotation", fromRadians, toRadians, ms, view);
        turn->setObjectName(QLatin1String(kTurn));
        // Marked here rather than through startMarked, which would delete a finite turn once it
        // stops.
        turn->setProperty(kStartedHere, true);
    }
    turn->start(QAbstractAnimation::KeepWhenStopped);
    return turn;
}

QAbstractAnimation *Animations::scale(ImageView *view, double from, double to, int ms)
{
    return startMarked(propertyAnimation(view, "scale", from, to, ms, view));
}

QAbstractAnimation *Animations::fade(QWidget *widget, double from, double to, int ms)
{
    // An ImageView animates its own opacity property; other widgets need a graphics effect.
    if (auto *view = qobject_cast<ImageView *>(widget))
        return startMarked(propertyAnimation(view, "opacity", from, to, ms, view));
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(widget->graphicsEffect());
    // An existing opacity effect is reused whether made here or not; any other kind of effect gets
    // replaced. The mark lets removeAll clear only effects made here.
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        effect->setProperty(kStartedHere, true);
        widget->setGraphicsEffect(effect);
    }
    // Owned by the widget rather than the effect, so animationsOf, which looks at the widget's
    // children, finds it.
    return startMarked(propertyAnimation(effect, "opacity", from, to, ms, widget));
}

QAbstractAnimation *Animations::keyframes(QObject *target, const QByteArray &property,
                                          const QList<QPair<double, QVariant>> &keyValues, int ms, int loops)
{
    // Owned by the target, so animationsOf sees it only when the target is the widget itself.
    auto *animation = new QPropertyAnimation(target, property, target);
    for (const auto &[progress, value] : keyValues)
        animation->setKeyValueAt(progress, value);
    animation->setDuration(ms);
    animation->setLoopCount(loops);
    return startMarked(animation);
}

QAbstractAnimation *Animations::press(QWidget *widget, const QRect &rest, QSize pressed, int halfMs)
{
    QRect squeezed(QPoint(), pressed);
    squeezed.moveCenter(rest.center());
    // The total duration covers both halves. E.g. rest 100×40 at (0,0) pressed to 90×36 gives the
    // squeezed rectangle at (5,2).
    return keyframes(widget, "geometry", {{0, rest}, {0.5, squeezed}, {1, rest}}, 2 * halfMs);
}

QAbstractAnimation *Animations::refreshTurn(ImageView *view)
{
    constexpr double pi = std::numbers::pi;
    constexpr int turnMs = 1000;
    // Clearing first restarts a turn under way from 0, and also ends every other animation started
    // here on the view.
    removeAll(view);
    return keyframes(view, "rotation", {{0, 0.0}, {0.25, pi}, {0.5, 2 * pi}, {0.75, 3 * pi}, {1, 0.0}},
                     turnMs);
}

QList<QAbstractAnimation *> Animations::animationsOf(QWidget *widget)
{
    QList<QAbstractAnimation *> ours;
    // Direct children only: animations on a nested widget belong to that widget.
    for (auto *animation : widget->findChildren<QAbstractAnimation *>(Qt::FindDirectChildrenOnly))
        if (animation->property(kStartedHere).toBool())
            ours.append(animation);
    return ours;
}

bool Animations::isAnimating(QWidget *widget)
{
    const QList<QAbstractAnimation *> ours = animationsOf(widget);
    return std::any_of(ours.cbegin(), ours.cend(), [](const QAbstractAnimation *animation) {
        return animation->state() == QAbstractAnimation::Running;
    });
}

void Animations::removeAll(QWidget *widget)
{
    qDeleteAll(animationsOf(widget));
    // Only a translated widget is moved: offset zero returns it to its layout position. The
    // properties are then cleared so the next translate starts afresh.
    if (widget->property(kPlacedAt).isValid()) {
        setTranslation(widget, {});
        widget->setProperty(kOffset, {});
        widget->setProperty(kPlacedAt, {});
    }
    if (auto *view = qobject_cast<ImageView *>(widget)) {
        view->setRotation(0);
        view->setScale(1);
        view->setOpacity(1);
    }
    // Only an effect made by fade is removed; an effect the widget brought of its own stays.
    if (QGraphicsEffect *effect = widget->graphicsEffect(); effect && effect->property(kStartedHere).toBool())
        widget->setGraphicsEffect(nullptr);
}

void Animations::finishAll(QWidget *widget)
{
    for (QAbstractAnimation *animation : animationsOf(widget))
        if (animation->state() != QAbstractAnimation::Stopped && animation->loopCount() >= 0)
            animation->setCurrentTime(animation->totalDuration());
}

QPointF Animations::translation(const QWidget *widget)
{
    // A null point when translate never ran or removeAll cleared it.
    return widget->property(kOffset).toPointF();
}

} // namespace platform
