/*
 * A header-only helper: its constructor template accepts any emitter type that has
 * positionUpdated, headingUpdated and failed signals, so the same recorder serves both position
 * sources and LocationService.
 */
#pragma once

#include "platform/location/LocationFix.h"
#include "platform/location/LocationHeading.h"

#include <QObject>
#include <QStringList>
#include <vector>

// Records what a position source or a location service emits, in order.
struct LocationRecorder
{
    std::vector<platform::LocationFix> fixes;
    std::vector<platform::LocationHeading> headings;
    QStringList failures;

    // The connections use the private context object as their receiver, so they are cut when the
    // recorder goes, even if the emitter lives on.
    template <typename Emitter> explicit LocationRecorder(Emitter *emitter)
    {
        QObject::connect(emitter, &Emitter::positionUpdated, &context,
                         [this](const platform::LocationFix &fix) { fixes.push_back(fix); });
        QObject::connect(emitter, &Emitter::headingUpdated, &context,
                         [this](const platform::LocationHeading &heading) { headings.push_back(heading); });
        QObject::connect(emitter, &Emitter::failed, &context,
                         [this](const QString &error) { failures.append(error); });
    }

private:
    // Declared last, so it is destroyed first: its connections end before the vectors the lambdas
    // write to are destroyed.
    QObject context;
};
