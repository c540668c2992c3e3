#pragma once

#include <QWidget>

namespace platform {

class NavigationStack;
class Screen;

// The application window: a navigation stack holding the root screen, with overlays (alerts, progress
// overlay, input boxes) stacked above every screen. It opens on the 375 × 667 design size.
class Window : public QWidget
{
    Q_OBJECT

public:
    explicit Window(QWidget *parent = nullptr);
    ~Window() override;

    // The window screens and overlays belong to: the last Window made that still exists.
    static Window *keyWindow();

    // Replaces the whole navigation stack with a new one whose first screen is `screen`, at once and without
    // animation. The old stack and its screens are deleted.
    void setRootScreen(Screen *screen);
    Screen *rootScreen() const;
    NavigationStack *navigationStack() const;

    // Shows `overlay` above every screen, covering the whole window, and keeps it there (and sized to the
    // window) until it is deleted or removed with removeOverlay. The window takes ownership.
    void addOverlay(QWidget *overlay);
    // Hides the overlay and deletes it later (the window owns it), so an overlay may remove itself from
    // one of its own slots.
    void removeOverlay(QWidget *overlay);
    QList<QWidget *> overlays() const;

signals:
    // The window's first frame is on the screen: comes once, from the event loop, right after that frame
    // was drawn.
    void firstFrameDrawn();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Private;
    Private *d;
};

} // namespace platform
