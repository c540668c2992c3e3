#pragma once

#include "friends/RunnerFilter.h"

#include <QPointer>
#include <QWidget>
#include <array>

class QAbstractAnimation;
class QLabel;
class QPushButton;

namespace platform {
class ImageButton;
class RowList;
} // namespace platform

// The runners list's filter panel, as large as the screen and built in code: a box with the close and OK
// buttons around the title "筛选", the sex buttons 所有 / 男 / 女, and the age and distance choices with
// their drop-down buttons, and over the box the two drop-down lists (the age list, tag 280, and the distance
// list, tag 250), whose headers lie over the shown choices so that tapping a choice opens its list. Sizes are
// design points times the panel's width / 375 across and its height / 667 down.
//
// The panel shows a RunnerFilter (render) and reports taps by signal; it decides nothing. It slides in from
// just off the right edge (0.5 s past its rest to an overshoot, 0.1 s back) and out again (0.1 s to the
// overshoot, 0.5 s out of sight); a new slide stops the one under way.
class FilterView : public QWidget
{
    Q_OBJECT

public:
    enum class Place
    {
        OutOfSight,
        Overshoot,
        Rest,
    };
    // Where the panel's top left stands in a screen of that size.
    static QPoint position(Place place, QSize screen);

    explicit FilterView(QWidget *parent = nullptr);

    void render(const RunnerFilter &filter);
    // Places the panel at once, stopping a slide, e.g. when the screen's size changes.
    void place(Place place);
    void slideIn();
    void slideOut();
    bool isSliding() const;

    platform::ImageButton *sexButton(RunnerFilter::Sex sex) const { return m_sexButtons[int(sex)]; }
    platform::RowList *oldYearsTableView() const { return m_ageList.rows; }
    platform::RowList *distanceTableView() const { return m_distanceList.rows; }

signals:
    void clearClicked();
    void sureClicked();
    void sexClicked(RunnerFilter::Sex sex);
    void ageListClicked();
    void distanceListClicked();
    void ageChosen(int row);
    void distanceChosen(int row);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // A drop-down list: its box (header and rows), the header button over the shown choice, and its rows.
    struct DropDown
    {
        QWidget *box = nullptr;
        QPushButton *header = nullptr;
        platform::RowList *rows = nullptr;
    };
    void buildBox();
    DropDown buildDropDown(const char *name, int tag, int headerTag, int labelTag,
                           const QStringList &choices);
    QLabel *addCaption(const QString &text);
    void placeViews();
    void renderDropDown(const DropDown &dropDown, bool open, bool shown, int rowCount);
    QRect box(double x, double y, double w, double h) const;
    void slide(Place via, int firstMs, Place to, int secondMs);

    QWidget *m_bgView = nullptr;
    platform::ImageButton *m_clearBtn = nullptr;
    platform::ImageButton *m_sureBtn = nullptr;
    platform::ImageButton *m_titleView = nullptr;
    std::array<QLabel *, 3> m_captions{};
    std::array<platform::ImageButton *, 3> m_sexButtons{};
    std::array<platform::ImageButton *, 2> m_textFrames{};
    QLabel *m_yearLbel = nullptr;
    QLabel *m_distanceLabel = nullptr;
    platform::ImageButton *m_sanjiaobtn = nullptr;
    platform::ImageButton *m_sanjiaobtn2 = nullptr;
    DropDown m_ageList;
    DropDown m_distanceList;
    bool m_ageListOpen = false;
    bool m_distanceListOpen = false;
    QPointer<QAbstractAnimation> m_slide;
};
