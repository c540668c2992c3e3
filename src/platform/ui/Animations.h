#pragma once

#include <QList>
#include <QPair>
#include <QPointF>
#include <QVariant>

class QAbstractAnimation;
class QObject;
class QWidget;

namespace platform {

class ImageView;

// Ready-made animations for widgets. Each helper starts its animation at once and returns it; the animation
// is a child of the widget (or of the target), so it dies with it. A finite animation deletes itself when it
// stops (but for rotate's); an endless one runs until removeAll or the widget's end. The values reached stay,
// except where a helper says otherwise.
class Animations
{
public:
    // Moves `widget` away from where its layout put it, from offset `from` to offset `to`. Unless
    // `keepAtEnd`, the widget returns to its layout position when the animation ends; a kept offset lasts
    // until the layout next places the widget.
    static QAbstractAnimation *translate(QWidget *widget, QPointF from, QPointF to, int ms, bool keepAtEnd);

    // One clockwise turn (0 to 2π) every `msPerTurn`, linear and endless.
    static QAbstractAnimation *rotateForever(ImageView *view, int msPerTurn);
    // A turn from one angle to another. A view keeps one such turn, made at the first call: a later call
    // restarts it from `fromRadians` (a turn still under way gives way), so a view turned every second (a
    // needle) does not make an animation each time. The turn stays after it ends, until removeAll.
    static QAbstractAnimation *rotate(ImageView *view, double fromRadians, double toRadians, int ms);
    static QAbstractAnimation *scale(ImageView *view, double from, double to, int ms);
    // The opacity of an ImageView; for any other widget, an opacity effect put on it (replacing another
    // graphics effect it may have).
    static QAbstractAnimation *fade(QWidget *widget, double from, double to, int ms);

    // `property` of `target` through the key values (progress 0…1, value), `loops` times (-1: endlessly).
    static QAbstractAnimation *keyframes(QObject *target, const QByteArray &property,
                                         const QList<QPair<double, QVariant>> &keyValues, int ms,
                                         int loops = 1);

    // A button's press: `widget` shrinks from `rest` to `pressed` around the same centre and grows back, each
    // half in `halfMs`. Always between the two rectangles, so a press during a press ends where it began.
    static QAbstractAnimation *press(QWidget *widget, const QRect &rest, QSize pressed, int halfMs);
    // A refresh button's picture: one turn through 0, π, 2π, 3π and back to 0 in a second, the angles (not
    // the poses) interpolated; a call during a turn starts it again.
    static QAbstractAnimation *refreshTurn(ImageView *view);

    // Stops and deletes every animation these helpers started on `widget`, and puts it back to its own state:
    // at its layout position, no rotation, scale 1, fully opaque.
    static void removeAll(QWidget *widget);

    // Jumps every running finite animation of `widget` to its end, as if its time had passed.
    static void finishAll(QWidget *widget);

    // The animations these helpers started on `widget` that still exist.
    static QList<QAbstractAnimation *> animationsOf(QWidget *widget);
    // Whether one of them is running.
    static bool isAnimating(QWidget *widget);

    // The offset translate() currently applies to `widget`.
    static QPointF translation(const QWidget *widget);
};

} // namespace platform
