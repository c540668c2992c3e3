#pragma once

#include <QLabel>

namespace platform {

// A label for one line of plain text that may be longer than the label is wide: the text keeps its start and
// ends in "…" where it runs out of room, instead of QLabel's clipping, which for a right-aligned text cuts
// off its start. text() stays the whole text. Rich text and wrapped labels are painted by QLabel itself.
class ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget *parent = nullptr);

    // The text as painted at the label's present width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace platform
