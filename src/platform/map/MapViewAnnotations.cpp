/*
 * Keeps the map's list of annotations, each paired with the view that draws it, and a pool of
 * views kept for reuse. Views are created lazily by ensureViews, which asks the observer and falls
 * back to a default pin. This happens before painting, hit testing or a view lookup. Removing an
 * annotation first runs releaseEntry, which drops its signal connections and any selected, pressed
 * or dragged pointer to its view. It then runs retireView, which strips the view and either pools
 * it by reuse identifier or destroys it on the next event-loop pass. Selection is a pointer to a
 * view that an entry owns.
 */
#include "platform/map/MapAnnotation.h"
#include "platform/map/MapView.h"
#include "platform/map/MapViewObserver.h"

#include <algorithm>

namespace platform {

namespace {

// Views of removed annotations kept for reuse, across all identifiers.
constexpr size_t kMaxReusableViews = 64;

} // namespace

// Annotations -----------------------------------------------------------------------------------------------

void MapView::addAnnotation(const std::shared_ptr<MapAnnotation> &annotation)
{
    // Null and already-added annotations are ignored, so an annotation appears at most once in the
    // list.
    if (!annotation || entryFor(annotation.get()))
        return;
    m_annotations.push_back({annotation, nullptr});
    // Any change the annotation signals repaints the map; releaseEntry removes this connection
    // again.
    connect(annotation.get(), &MapAnnotation::changed, this, qOverload<>(&QWidget::update));
    update();
}

void MapView::addAnnotations(const std::vector<std::shared_ptr<MapAnnotation>> &annotations)
{
    for (const auto &annotation : annotations)
        addAnnotation(annotation);
}

void MapView::removeAnnotation(const MapAnnotation *annotation)
{
    const auto found =
        std::find_if(m_annotations.begin(), m_annotations.end(),
                     [&](const AnnotationEntry &entry) { return entry.annotation.get() == annotation; });
    if (found == m_annotations.end())
        return;
    // The view is released before the entry is erased, because releaseEntry reads the entry and
    // clears the selected, pressed and dragged pointers that would otherwise dangle; a selected
    // view is dropped without a deselect callback.
    retireView(releaseEntry(*found));
    m_annotations.erase(found);
    update();
}

void MapView::removeAnnotations(const std::vector<std::shared_ptr<MapAnnotation>> &annotations)
{
    for (const auto &annotation : annotations)
        removeAnnotation(annotation.get());
}

void MapView::removeAllAnnotations()
{
    // The list is swapped out first, so it is already empty while each old entry is released and
    // retired.
    std::vector<AnnotationEntry> removed;
    removed.swap(m_annotations);
    for (AnnotationEntry &entry : removed)
        retireView(releaseEntry(entry));
    update();
}

std::vector<std::shared_ptr<MapAnnotation>> MapView::annotations() const
{
    std::vector<std::shared_ptr<MapAnnotation>> result;
    result.reserve(m_annotations.size());
    for (const AnnotationEntry &entry : m_annotations)
        result.push_back(entry.annotation);
    return result;
}

MapAnnotationView *MapView::viewForAnnotation(const MapAnnotation *annotation)
{
    // An unknown annotation returns null without building views for every other annotation.
    if (!entryFor(annotation))
        return nullptr;
    ensureViews();
    // Looked up again: the observer, asked inside ensureViews, may have removed this annotation or
    // moved the list's storage.
    const AnnotationEntry *entry = entryFor(annotation);
    return entry ? entry->view.get() : nullptr;
}

std::unique_ptr<MapAnnotationView> MapView::dequeueReusableAnnotationView(const QString &reuseIdentifier)
{
    // Searched from the back, so the most recently retired matching view is returned; retireView
    // drops the oldest views from the front.
    const auto found = std::find_if(m_reusableViews.rbegin(), m_reusableViews.rend(), [&](const auto &view) {
        return view->reuseIdentifier() == reuseIdentifier;
    });
    if (found == m_reusableViews.rend())
        return nullptr;
    std::unique_ptr<MapAnnotationView> view = std::move(*found);
    // std::next(found).base() is the forward iterator to the element the reverse iterator points
    // at.
    m_reusableViews.erase(std::next(found).base());
    return view;
}

void MapView::selectAnnotation(const MapAnnotation *annotation)
{
    // An annotation that is not on the map gives a null view, which deselects whatever was
    // selected.
    selectView(viewForAnnotation(annotation));
}

void MapView::deselectAnnotation()
{
    selectView(nullptr);
}

MapAnnotation *MapView::selectedAnnotation() const
{
    return m_selectedView ? m_selectedView->annotation() : nullptr;
}

MapView::AnnotationEntry *MapView::entryFor(const MapAnnotation *annotation)
{
    for (AnnotationEntry &entry : m_annotations) {
        if (entry.annotation.get() == annotation)
            return &entry;
    }
    return nullptr;
}

bool MapView::isShown(const MapAnnotationView *view) const
{
    // True only while an entry still owns the view, so a pointer to a retired view is rejected.
    return view && std::any_of(m_annotations.begin(), m_annotations.end(),
                               [&](const AnnotationEntry &entry) { return entry.view.get() == view; });
}

void MapView::ensureViews()
{
    // By index: the observer may add or remove annotations while it is asked.
    for (size_t i = 0; i < m_annotations.size(); ++i) {
        if (m_annotations[i].view)
            continue;
        // The shared pointer is copied so the annotation stays alive while the observer, which may
        // remove it, is asked.
        const std::shared_ptr<MapAnnotation> annotation = m_annotations[i].annotation;
        std::unique_ptr<MapAnnotationView> view;
        if (m_observer)
            view = m_observer->viewForAnnotation(this, annotation.get());
        if (!view) {
            view = std::make_unique<MapAnnotationView>();
            view->setCanShowCallout(true);
        }
        // Found again after the callback: the entry may be gone, or a nested call may already have
        // given it a view, and the new view is then retired unused.
        AnnotationEntry *entry = entryFor(annotation.get());
        if (!entry || entry->view) {
            retireView(std::move(view));
            continue;
        }
        view->m_annotation = annotation.get();
        view->m_map = this;
        view->m_selected = false;
        view->m_dragState = MapDragState::None;
        // A value of -1 means no drop. Otherwise the drop counts from now, and the frame timer
        // repaints until paintAnnotationView finds the view has landed.
        view->m_dropStartMs = view->animatesDrop() ? m_clock.elapsed() : -1;
        if (view->animatesDrop())
            m_frameTimer.start();
        entry->view = std::move(view);
    }
}

void MapView::ensureOverlayStyles()
{
    for (size_t i = 0; i < m_overlays.size(); ++i) {
        if (m_overlays[i].style)
            continue;
        // Uses the same pattern as ensureViews: the overlay is held, and its entry is found again
        // after the observer answers. With no answer, the default style is stored, and an overlay
        // removed meanwhile gets none.
        const std::shared_ptr<MapOverlay> overlay = m_overlays[i].overlay;
        std::optional<MapOverlayStyle> style;
        if (m_observer)
            style = m_observer->styleForOverlay(this, *overlay);
        const auto entry =
            std::find_if(m_overlays.begin(), m_overlays.end(),
                         [&](const OverlayEntry &candidate) { return candidate.overlay == overlay; });
        if (entry != m_overlays.end())
            entry->style = style.value_or(MapOverlayStyle());
    }
}

std::unique_ptr<MapAnnotationView> MapView::releaseEntry(AnnotationEntry &entry)
{
    disconnect(entry.annotation.get(), nullptr, this, nullptr);
    MapAnnotationView *view = entry.view.get();
    if (view && view == m_selectedView)
        m_selectedView = nullptr;
    if (view && view == m_pressedView)
        m_pressedView = nullptr;
    if (view && view == m_dragView) {
        // The drag's owner removed what was dragged: the drag simply ends, with nothing left to report on.
        m_dragView = nullptr;
        m_gesture = Gesture::None;
    }
    // Moving leaves the entry's view null and hands ownership to the caller.
    return std::move(entry.view);
}

void MapView::retireView(std::unique_ptr<MapAnnotationView> view)
{
    if (!view)
        return;
    // Cleared so that a pooled or dying view no longer points to an annotation or to this map.
    view->m_annotation = nullptr;
    view->m_map = nullptr;
    view->m_selected = false;
    view->m_dragState = MapDragState::None;
    view->m_dropStartMs = -1;
    if (!view->reuseIdentifier().isEmpty()) {
        // The pool holds at most kMaxReusableViews, and at that limit the oldest view at the front
        // is destroyed; with 64 pooled, one more keeps the count at 64.
        if (m_reusableViews.size() >= kMaxReusableViews)
            m_reusableViews.erase(m_reusableViews.begin());
        m_reusableViews.push_back(std::move(view));
        return;
    }
    // Views without an identifier are destroyed on the next event-loop pass rather than now, so a
    // caller still holding the pointer does not see it freed. One timer is scheduled per batch,
    // when the list goes from empty.
    if (m_retiredViews.empty())
        QTimer::singleShot(0, this, [this] { m_retiredViews.clear(); });
    m_retiredViews.push_back(std::move(view));
}

QRectF MapView::viewFrame(const MapAnnotationView &view) const
{
    // The view places its frame around the annotation's map point, converted to view coordinates
    // by the current camera.
    return view.frameAt(camera().toView(view.annotation()->mapPoint()));
}

MapAnnotationView *MapView::viewAt(QPointF point)
{
    // Views are built first, so an annotation added since the last paint can already be hit.
    ensureViews();
    // Topmost first: the selected view, then the others from the last added.
    if (m_selectedView && !m_selectedView->isHidden() && viewFrame(*m_selectedView).contains(point))
        return m_selectedView;
    for (auto entry = m_annotations.rbegin(); entry != m_annotations.rend(); ++entry) {
        MapAnnotationView *view = entry->view.get();
        if (view && !view->isHidden() && viewFrame(*view).contains(point))
            return view;
    }
    return nullptr;
}

void MapView::selectView(MapAnnotationView *view)
{
    if (view == m_selectedView)
        return;
    // The previous view is cleared before the observer hears of it, so selectedAnnotation already
    // returns null inside that callback.
    if (MapAnnotationView *previous = m_selectedView) {
        previous->m_selected = false;
        m_selectedView = nullptr;
        update();
        if (m_observer)
            m_observer->didDeselectAnnotationView(this, previous);
    }
    // Checked after the deselect callback, which may have removed the annotation to be selected
    // and retired its view.
    if (!view || !isShown(view))
        return;
    view->m_selected = true;
    m_selectedView = view;
    update();
    if (m_observer)
        m_observer->didSelectAnnotationView(this, view);
}

} // namespace platform
