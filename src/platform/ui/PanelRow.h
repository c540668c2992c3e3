#pragma once

#include "platform/ui/ListRow.h"

namespace platform {

// A list row drawn on a light rounded panel that darkens while the row is pressed, inset from the list's
// sides by its own margin and 4 design points from its neighbours.
class PanelRow : public ListRow
{
    Q_OBJECT

public:
    // The panel's side margin and corner radius, in design points.
    PanelRow(double sideMargin, double cornerRadius, QWidget *parent = nullptr);

protected:
    void stateChanged() override;
    void paintEvent(QPaintEvent *event) override;

private:
    double m_sideMargin;
    double m_cornerRadius;
};

} // namespace platform
