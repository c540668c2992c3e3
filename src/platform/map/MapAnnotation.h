#pragma once

#include "platform/map/Coordinate.h"
#include "platform/map/MapPoint.h"

#include <QObject>
#include <QString>
#include <QVariant>

namespace platform {

// A point of interest on the map: where it is, the texts of its callout and what the app carries with it
// (an index or identity in `tag`, anything else in `userData`), so a view made later still knows which
// item it shows. Held by std::shared_ptr: the app keeps its markers and adds them again after clearing.
// Every change is announced, so a map showing the annotation redraws it.
class MapAnnotation : public QObject
{
    Q_OBJECT

public:
    explicit MapAnnotation(Coordinate coordinate = {}, const QString &title = {},
                           const QString &subtitle = {});

    Coordinate coordinate() const { return m_coordinate; }
    void setCoordinate(Coordinate coordinate);
    // The coordinate projected, kept alongside it so drawing many annotations costs no trigonometry.
    MapPoint mapPoint() const { return m_mapPoint; }

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString subtitle() const { return m_subtitle; }
    void setSubtitle(const QString &subtitle);

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    QVariant userData() const { return m_userData; }
    void setUserData(const QVariant &data) { m_userData = data; }

signals:
    void changed();

private:
    Coordinate m_coordinate;
    MapPoint m_mapPoint;
    QString m_title;
    QString m_subtitle;
    int m_tag = 0;
    QVariant m_userData;
};

} // namespace platform
