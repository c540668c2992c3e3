#pragma once

#include "platform/location/LocationFix.h"
#include "platform/location/LocationHeading.h"

#include <QObject>
#include <QString>

namespace platform {

// Where positions come from: a receiver through Qt Positioning, a replayed GPX track, or a script in tests.
// Sources deliver only while active, and always from the event loop, never from inside start().
class PositionSource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

signals:
    void positionUpdated(const platform::LocationFix &fix);
    void headingUpdated(const platform::LocationHeading &heading);
    // The source cannot deliver (no receiver, no permission, an unreadable track); the text says why.
    void failed(const QString &error);
};

} // namespace platform
