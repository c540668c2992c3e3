#include "platform/map/ViewRunBuilder.h"

#include <QLineF>
#include <cmath>

namespace platform {

namespace {

// How far, in view pixels, the drawn line may stray from the true one: below what a reader can see.
constexpr double kSimplifyTolerance = 0.5;

double distanceToChord(QPointF point, QPointF from, QPointF to)
{
    // std::sqrt rather than std::hypot: hypot guards against overflow that view pixels never reach, and
    // costs several times as much in the loop that simplifies every line of a frame.
    const QPointF chord = to - from;
    const double length = std::sqrt(chord.x() * chord.x() + chord.y() * chord.y());
    if (length == 0) {
        const QPointF away = point - from;
        return std::sqrt(away.x() * away.x() + away.y() * away.y());
    }
    return std::abs(chord.x() * (from.y() - point.y()) - chord.y() * (from.x() - point.x())) / length;
}

} // namespace

// Douglas-Peucker: keeps the points the shape needs at this scale. A long track laps over itself in a few
// hundred pixels; stroking every fix would cost far more than the screen can show.
QPolygonF ViewRunBuilder::simplified(const QPolygonF &run)
{
    if (run.size() < 3)
        return run;
    std::vector<char> keep(run.size(), 0);
    keep.front() = keep.back() = 1;
    std::vector<std::pair<qsizetype, qsizetype>> spans{{0, run.size() - 1}};
    while (!spans.empty()) {
        const auto [first, last] = spans.back();
        spans.pop_back();
        double farthest = 0;
        qsizetype index = 0;
        for (qsizetype i = first + 1; i < last; ++i) {
            const double distance = distanceToChord(run[i], run[first], run[last]);
            if (distance > farthest) {
                farthest = distance;
                index = i;
            }
        }
        if (farthest > kSimplifyTolerance) {
            keep[index] = 1;
            spans.emplace_back(first, index);
            spans.emplace_back(index, last);
        }
    }
    QPolygonF result;
    for (qsizetype i = 0; i < run.size(); ++i)
        if (keep[i])
            result << run[i];
    return result;
}

// Liang-Barsky.
std::optional<QLineF> ViewRunBuilder::clippedLeg(QPointF from, QPointF to, const QRectF &clip)
{
    const QPointF delta = to - from;
    double enter = 0;
    double leave = 1;
    const auto within = [&](double towards, double room) {
        if (towards == 0)
            return room >= 0;
        const double ratio = room / towards;
        if (towards < 0)
            enter = std::max(enter, ratio);
        else
            leave = std::min(leave, ratio);
        return enter <= leave;
    };
    if (!within(-delta.x(), from.x() - clip.left()) || !within(delta.x(), clip.right() - from.x()) ||
        !within(-delta.y(), from.y() - clip.top()) || !within(delta.y(), clip.bottom() - from.y()))
        return std::nullopt;
    return QLineF(from + delta * enter, from + delta * leave);
}

void ViewRunBuilder::addPoint(QPointF point)
{
    // Widened so that a level or upright leg still has an area to test.
    const bool nearView =
        m_hasPrevious && QRectF(m_previous, point).normalized().adjusted(-1, -1, 1, 1).intersects(m_clip);
    const std::optional<QLineF> leg = !nearView     ? std::nullopt
                                      : m_cutAtEdge ? clippedLeg(m_previous, point, m_clip)
                                                    : std::optional<QLineF>(QLineF(m_previous, point));
    if (leg) {
        // A leg that comes back into the view after leaving it starts a stretch of its own.
        if (!m_run.isEmpty() && m_run.last() != leg->p1())
            endRun();
        if (m_run.isEmpty())
            m_run << leg->p1();
        m_run << leg->p2();
    } else {
        endRun();
    }
    m_previous = point;
    m_hasPrevious = true;
}

void ViewRunBuilder::endLine()
{
    endRun();
    m_hasPrevious = false;
}

std::vector<QPolygonF> ViewRunBuilder::takeRuns()
{
    endLine();
    return std::move(m_runs);
}

void ViewRunBuilder::endRun()
{
    if (m_run.isEmpty())
        return;
    m_runs.push_back(m_simplify ? simplified(m_run) : m_run);
    m_run = QPolygonF();
}

} // namespace platform
