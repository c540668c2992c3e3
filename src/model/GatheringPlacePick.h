#pragma once

#include "platform/map/Coordinate.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

// What the gathering-order form hands its place picker: where the chosen place goes. The picker tells the
// place through choose(), which reaches `block` only while `receiver` lives, so a picker that outlives the
// form that opened it calls into nothing. Both screens show a place as placeText.
struct GatheringPlacePick
{
    static inline const QString screenIdentifier = QStringLiteral("createAssembleInMapVC");

    QPointer<QObject> receiver = {};
    std::function<void(platform::Coordinate place)> block = {};

    void choose(platform::Coordinate place) const
    {
        if (receiver && block)
            block(place);
    }

    // "经度:%1  纬度:%2", six decimals each.
    static QString placeText(platform::Coordinate place)
    {
        return QStringLiteral("经度:%1  纬度:%2")
            .arg(QString::number(place.longitude, 'f', 6), QString::number(place.latitude, 'f', 6));
    }
};
