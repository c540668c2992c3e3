#pragma once

#include "platform/map/MapAnnotationView.h"

#include <QList>
#include <QObject>
#include <QPixmap>

class QTimer;

// A 32 × 32 map marker that plays its images as an endless animation, half a second per image, each
// centred in the marker at its own size.
class MyAnimatedAnnotationView : public QObject, public platform::MapAnnotationView
{
    Q_OBJECT

public:
    static constexpr int frameMs = 500;
    static constexpr int side = 32;

    explicit MyAnimatedAnnotationView(const QString &reuseIdentifier = {});

    // Restarts the animation with these frames from the first; none leaves the marker empty.
    void setAnnotationImages(const QList<QPixmap> &images);
    QList<QPixmap> annotationImages() const { return m_annotationImages; }

    // The frame on show, counted from 0.
    int currentFrame() const { return m_currentFrame; }
    // Moves on to the next frame, after the last back to the first; the animation's timer calls it.
    void showNextFrame();

private:
    void showFrame(int index);

    QList<QPixmap> m_annotationImages;
    QList<QPixmap> m_frames; // each image centred on the marker's clear 32 × 32 ground
    QTimer *m_timer;
    int m_currentFrame = 0;
};
