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
    explicit ListRow(QWidget *parent = nullptr);

    bool isPressed() const { return m_pressed; }
    bool isCurrent() const { return m_current; }

    // Rows are drawn on the 375-point design width, whatever width the list gives them: the factor from
    // design points to this row's pixels, and a frame given in design points.
    double designScale() const { return width() / 375.0; }
    QRect designRect(double x, double y, double w, double h) const;

protected:
    // Called after the pressed or current state changed.
    virtual void stateChanged() {}

    bool event(QEvent *event) override;

private:
    friend class RowList;
    void setPressed(bool pressed);
    void setCurrent(bool current);

    bool m_pressed = false;
    bool m_current = false;
};

} // namespace platform
