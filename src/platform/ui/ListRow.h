#pragma once

#include <QWidget>

namespace platform {

// A row of a RowList. The list lays it out, takes the taps on it and tells it whether it is pressed, from a
// press on it until the release, and whether it is the list's current row; a row shows those states as it
// likes by overriding stateChanged(). A row's own controls (its buttons and the fields a click focuses) take
// the presses on them; a press anywhere else on the row goes on to the list.
class ListRow : public QWidget
{
    Q_OBJECT

public:
    // `designWidth`: the width in design points the row is drawn on.
    explicit ListRow(QWidget *parent = nullptr, double designWidth = 375);

    bool isPressed() const { return m_pressed; }
    bool isCurrent() const { return m_current; }

    // Rows are drawn on their design width (the screen's 375 points unless the row says otherwise), whatever
    // width the list gives them: the factor from design points to this row's pixels, and a frame given in
    // design points.
    double designScale() const { return width() / m_designWidth; }
    QRect designRect(double x, double y, double w, double h) const;

protected:
    // Called after the pressed or current state changed.
    virtual void stateChanged() {}

    bool event(QEvent *event) override;

private:
    friend class RowList;
    void setPressed(bool pressed);
    void setCurrent(bool current);

    double m_designWidth;
    bool m_pressed = false;
    bool m_current = false;
};

} // namespace platform
