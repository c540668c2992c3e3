#pragma once

#include <QLineF>
#include <QPolygonF>
#include <QRectF>
#include <optional>
#include <vector>

namespace platform {

// Gathers lines whose points are already in view pixels into the stretches that lie near the view, each
// simplified to what shows at this scale. With `cutAtEdge` a leg reaching out of the clip rectangle ends at
// its edge: stroking thousands of pixels of line nobody sees costs more than the rest of a frame. Without,
// legs that touch the rectangle are kept whole. Several lines may be gathered in turn, each ended by
// endLine(); their stretches follow one another in runs(). A line simplified whole beforehand (simplified())
// may be gathered as it is, `simplify` false: its stretches then follow one drawn line wherever the clip
// lies, so pictures of neighbouring pieces of a view meet without a step.
class ViewRunBuilder
{
public:
    ViewRunBuilder(const QRectF &clip, bool cutAtEdge, bool simplify = true)
        : m_clip(clip), m_cutAtEdge(cutAtEdge), m_simplify(simplify)
    {}

    void addPoint(QPointF point);
    // Finishes the current line; the next point starts another one.
    void endLine();
    // The stretches of the lines ended so far.
    const std::vector<QPolygonF> &runs() const { return m_runs; }
    std::vector<QPolygonF> takeRuns();

    // The line with only the points its shape needs at this scale.
    static QPolygonF simplified(const QPolygonF &line);
    // The part of a segment inside a rectangle, or nothing.
    static std::optional<QLineF> clippedLeg(QPointF from, QPointF to, const QRectF &clip);

private:
    void endRun();

    QRectF m_clip;
    bool m_cutAtEdge;
    bool m_simplify;
    bool m_hasPrevious = false;
    QPointF m_previous;
    QPolygonF m_run;
    std::vector<QPolygonF> m_runs;
};

} // namespace platform
