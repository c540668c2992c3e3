#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

// What the gathering-order form hands its place picker: where the chosen place goes. The picker tells the
// place's text ("经度:%1  纬度:%2") through choose(), which reaches `block` only while `receiver` lives, so a
// picker that outlives the form that opened it calls into nothing.
struct GatheringPlacePick
{
    static inline const QString screenIdentifier = QStringLiteral("createAssembleInMapVC");

    QPointer<QObject> receiver = {};
    std::function<void(const QString &coordinateText)> block = {};

    void choose(const QString &coordinateText) const
    {
        if (receiver && block)
            block(coordinateText);
    }
};
