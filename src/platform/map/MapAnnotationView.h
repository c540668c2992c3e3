#pragma once

#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>

class QWidget;

namespace platform {

class MapAnnotation;

enum class MapPinColor
{
    Red,
    Green,
    Purple
};

// Where a draggable view is in the drag it is part of. A drag goes None → Starting → Dragging → Ending →
// None, or through Canceling instead of Ending when it is called off (the annotation then goes back).
enum class MapDragState
{
    None,
    Starting,
    Dragging,
    Canceling,
    Ending
};

// How one annotation looks and behaves on the map. The map's observer makes and configures it (or takes a
// used one back with MapView::dequeueReusableAnnotationView); the map owns it while its annotation is shown.
// With no image the view is a pin of `pinColor` whose tip marks the coordinate; an image is centred on the
// coordinate. Either is shifted by `centerOffset` pixels.
class MapAnnotationView
{
public:
    explicit MapAnnotationView(const QString &reuseIdentifier = {});
    // Owners subclass annotation views (animated markers, say) and the map deletes them through this base.
    virtual ~MapAnnotationView() = default;

    QString reuseIdentifier() const { return m_reuseIdentifier; }
    // The annotation shown; null while the view waits in the reuse queue.
    MapAnnotation *annotation() const { return m_annotation; }

    QPixmap image() const { return m_image; }
    void setImage(const QPixmap &image);
    MapPinColor pinColor() const { return m_pinColor; }
    void setPinColor(MapPinColor color);
    QPointF centerOffset() const { return m_centerOffset; }
    void setCenterOffset(QPointF offset);
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);

    // The view falls into place from above when it first appears.
    bool animatesDrop() const { return m_animatesDrop; }
    void setAnimatesDrop(bool animates) { m_animatesDrop = animates; }
    bool isDraggable() const { return m_draggable; }
    void setDraggable(bool draggable) { m_draggable = draggable; }
    // A selected view shows a callout with its annotation's title and subtitle (when there is a title).
    bool canShowCallout() const { return m_canShowCallout; }
    void setCanShowCallout(bool canShow);

    bool isSelected() const { return m_selected; }
    MapDragState dragState() const { return m_dragState; }

    // What is drawn: the image, or the pin of the chosen colour.
    QPixmap displayedImage() const;
    // Where the view is drawn when its coordinate lies at `anchor` (view pixels).
    QRectF frameAt(QPointF anchor) const;

private:
    friend class MapView;

    void requestRepaint() const;
    static QPixmap pinImage(MapPinColor color);

    QString m_reuseIdentifier;
    MapAnnotation *m_annotation = nullptr;
    QPointer<QWidget> m_map;
    QPixmap m_image;
    MapPinColor m_pinColor = MapPinColor::Red;
    QPointF m_centerOffset;
    bool m_hidden = false;
    bool m_animatesDrop = false;
    bool m_draggable = false;
    bool m_canShowCallout = false;
    bool m_selected = false;
    MapDragState m_dragState = MapDragState::None;
    // When the drop began on the map's clock; negative once the view has landed.
    qint64 m_dropStartMs = -1;
};

} // namespace platform
