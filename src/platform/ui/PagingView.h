#pragma once

#include <QPoint>
#include <QSize>
#include <QWidget>

class QPropertyAnimation;

namespace platform {

// Pages side by side on a strip wider than the view, which shows one page at a time and turns whole pages:
// a page is as wide as the view, so a view as wide as its owner's pages lands on each of them. The owner puts
// its pages on the strip (addPage), places them there and gives the strip's size; pages turn when the owner
// asks (scrollToPage, setContentOffset) or when the player swipes: a press, a move mostly sideways of at
// least a tenth of the view's width and the release, or a sideways turn of a wheel, turn one page the way
// moved. A swipe turns pages only: the row, button or field it began on is let go untapped.
class PagingView : public QWidget
{
    Q_OBJECT

public:
    explicit PagingView(QWidget *parent = nullptr);

    // Puts `page` on the strip, where its geometry is in the strip's coordinates, and watches it and every
    // widget inside it at the time of the call for swipes.
    void addPage(QWidget *page);
    // Keeps the page shown, as it does when the view is resized.
    void setContentSize(const QSize &size);
    QSize contentSize() const;

    // The point of the strip at the view's top left, now: mid-slide, a point between two pages.
    QPoint contentOffset() const;
    // Slides (animated) or jumps to that offset, held inside the strip; a slide under way gives way.
    void setContentOffset(const QPoint &offset, bool animated);
    // The page shown, or being slid to.
    int currentPage() const { return m_currentPage; }
    int pageCount() const;
    // The page's offset; an index past either end turns to the nearest end.
    void scrollToPage(int index, bool animated);

signals:
    // The player turned the pages (a swipe or the wheel), and the slide has landed on `page`; turns the owner
    // asks for are not told.
    void turned(int page);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void watch(QWidget *view);
    // Whether the mouse event ended a swipe, which it then takes.
    bool takeSwipe(QObject *watched, QEvent *event);
    // Whether the wheel event turned sideways, which it then takes.
    bool takeWheel(QEvent *event);
    QPoint clamped(const QPoint &offset) const;
    // Turns one page the way the player moved, and tells it once the slide lands.
    void turnByPlayer(int step);

    QWidget *m_content;
    QPropertyAnimation *m_slide;
    int m_currentPage = 0;
    bool m_pressed = false;
    QPoint m_pressAt;
    // Sideways wheel turns not yet making a page.
    int m_wheelTurned = 0;
    // The slide under way is the player's.
    bool m_playerSlide = false;
};

} // namespace platform
