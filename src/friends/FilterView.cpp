/*
 * Shows the runner filter panel: a box with clear and confirm buttons, three sex buttons, text
 * frames for the chosen age and distance, and two drop-down lists. All geometry is given in 375 ×
 * 667 design points and scaled to the widget's own size by box. placeViews lays everything out on
 * each resize, and render shows a RunnerFilter and records which lists are open so that later
 * layouts keep them. Taps leave only as signals, so the filter is changed elsewhere and comes back
 * through render. The panel's position on its parent is set by place or animated by slideIn and
 * slideOut, which share m_slide.
 */
#include "friends/FilterView.h"

#include "friends/FilterChoiceCell.h"
#include "platform/ui/ImageButton.h"
#include "platform/ui/RowList.h"
#include "platform/ui/Scale.h"
#include "platform/ui/Theme.h"
#include "platform/ui/ViewTag.h"

#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSequentialAnimationGroup>
#include <utility>

using platform::ImageButton;
using platform::Theme;
using Colour = platform::Theme::Colour;
using Sex = RunnerFilter::Sex;

namespace {

// The design screen that all coordinates refer to; box and position scale by the real size over
// these.
constexpr double designWidth = 375;
constexpr double designHeight = 667;
// The drop-down lists: their width, full height, and the height of a row and of the header.
constexpr double listWidth = 100;
constexpr double listHeight = 250;
constexpr double listRowHeight = 30;

const QString selectedSexBackground = QStringLiteral("filter_background.png");

QString labelStyle(Colour colour)
{
    return QStringLiteral("color: %1; background: transparent;").arg(Theme::css(colour));
}

} // namespace

QPoint FilterView::position(Place place, QSize screen)
{
    // The panel's top is 120 design points down: 120 on a 667-high screen, 240 on one twice that
    // height.
    const int y = qRound(screen.height() * 120.0 / designHeight);
    switch (place) {
    // Out of sight is just past the right edge; the overshoot sits 12 design points left of rest
    // (-12 on a 375-wide screen) and is where a slide pauses.
    case Place::OutOfSight:
        return {screen.width(), y};
    case Place::Overshoot:
        return {qRound(-12 * screen.width() / designWidth), y};
    case Place::Rest:
        break;
    }
    return {0, y};
}

FilterView::FilterView(QWidget *parent) : QWidget(parent)
{
    setObjectName("filterView");
    platform::setTag(this, 222);
    buildBox();
    // Tags per list: the list 280, its header 20 and each row's label 55; for distances 250, 200
    // and 555. The header tags match the tags of the triangle buttons that open the same list.
    m_ageList = buildDropDown("oldYearsTableView", 280, 20, 55, RunnerFilter::ageBands());
    m_distanceList = buildDropDown("distanceTableView", 250, 200, 555, RunnerFilter::distances());
    connect(m_ageList.header, &QPushButton::clicked, this, &FilterView::ageListClicked);
    connect(m_distanceList.header, &QPushButton::clicked, this, &FilterView::distanceListClicked);
    connect(m_ageList.rows, &platform::RowList::rowTapped, this, &FilterView::ageChosen);
    connect(m_distanceList.rows, &platform::RowList::rowTapped, this, &FilterView::distanceChosen);
    // A default filter is rendered at once, so every label and list state is set before any
    // layout.
    render(RunnerFilter());
}

void FilterView::buildBox()
{
    m_bgView = new QWidget(this);
    m_bgView->setObjectName("bgView");
    auto *boxPicture = new ImageButton(m_bgView);
    boxPicture->setObjectName("boxPicture");
    boxPicture->setBackgroundImage(QStringLiteral("box3.png"));
    // The box picture is a disabled button, shown for its background only, so it emits no clicks.
    boxPicture->setEnabled(false);

    m_clearBtn = new ImageButton(m_bgView);
    m_clearBtn->setObjectName("clearBtn");
    m_clearBtn->setBackgroundImage(QStringLiteral("clear.png"));
    connect(m_clearBtn, &ImageButton::clicked, this, &FilterView::clearClicked);
    m_sureBtn = new ImageButton(m_bgView);
    m_sureBtn->setObjectName("sureBtn");
    m_sureBtn->setBackgroundImage(QStringLiteral("sure.png"));
    connect(m_sureBtn, &ImageButton::clicked, this, &FilterView::sureClicked);
    m_titleView = new ImageButton(m_bgView);
    m_titleView->setObjectName("titleView");
    m_titleView->setBackgroundImage(QStringLiteral("reward.png"));
    m_titleView->setText(QStringLiteral("筛选"));
    m_titleView->setEnabled(false);

    m_captions = {addCaption(QStringLiteral("性别:")), addCaption(QStringLiteral("年龄范围:")),
                  addCaption(QStringLiteral("距离范围:"))};

    // m_sexButtons is indexed by int(sex), and placeViews lays out indices 0 to 2 from left to
    // right; each button's tag is 10 plus that number.
    for (const Sex sex : {Sex::All, Sex::Male, Sex::Female}) {
        auto *button = new ImageButton(m_bgView);
        button->setObjectName(QStringLiteral("sexBtn%1").arg(int(sex)));
        button->setText(RunnerFilter::sexTitle(sex));
        button->setCheckable(true);
        platform::setTag(button, 10 + int(sex));
        connect(button, &ImageButton::clicked, this, [this, sex] { emit sexClicked(sex); });
        m_sexButtons[int(sex)] = button;
    }

    // Frame 0 carries the age label and frame 1 the distance label; placeViews finds each label
    // again as the frame's QLabel child.
    for (ImageButton *&frame : m_textFrames) {
        frame = new ImageButton(m_bgView);
        frame->setBackgroundImage(QStringLiteral("text_frame.png"));
        frame->setEnabled(false);
    }
    m_yearLbel = new QLabel(m_textFrames[0]);
    m_yearLbel->setObjectName("yearLbel");
    m_distanceLabel = new QLabel(m_textFrames[1]);
    m_distanceLabel->setObjectName("distanceLabel");
    for (QLabel *label : {m_yearLbel, m_distanceLabel}) {
        label->setAlignment(Qt::AlignCenter);
        label->setFont(platform::Scale::font(15));
        label->setStyleSheet(labelStyle(Colour::LightText));
    }

    // Both triangle buttons emit the same signals as the matching list headers.
    m_sanjiaobtn = new ImageButton(m_bgView);
    m_sanjiaobtn->setObjectName("sanjiaobtn");
    platform::setTag(m_sanjiaobtn, 20);
    connect(m_sanjiaobtn, &ImageButton::clicked, this, &FilterView::ageListClicked);
    m_sanjiaobtn2 = new ImageButton(m_bgView);
    m_sanjiaobtn2->setObjectName("sanjiaobtn2");
    platform::setTag(m_sanjiaobtn2, 200);
    connect(m_sanjiaobtn2, &ImageButton::clicked, this, &FilterView::distanceListClicked);
    for (ImageButton *button : {m_sanjiaobtn, m_sanjiaobtn2})
        button->setBackgroundImage(QStringLiteral("bound_btn.png"));
}

QLabel *FilterView::addCaption(const QString &text)
{
    auto *caption = new QLabel(text, m_bgView);
    caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    caption->setStyleSheet(labelStyle(Colour::FilterCaption));
    return caption;
}

FilterView::DropDown FilterView::buildDropDown(const char *name, int tag, int headerTag, int labelTag,
                                               const QStringList &choices)
{
    DropDown dropDown;
    dropDown.box = new QWidget(this);
    dropDown.header = new QPushButton(dropDown.box);
    dropDown.header->setObjectName(QStringLiteral("%1Header").arg(QLatin1String(name)));
    dropDown.header->setFlat(true);
    dropDown.header->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; border: none; color: %1; }")
            .arg(Theme::css(Colour::LightText)));
    platform::setTag(dropDown.header, headerTag);
    dropDown.rows = new platform::RowList(dropDown.box);
    dropDown.rows->setObjectName(QLatin1String(name));
    platform::setTag(dropDown.rows, tag);
    dropDown.rows->setRowHeight(listRowHeight);
    dropDown.rows->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    // Each row's label gets the list's label tag and the choice at its index; QStringList::value
    // gives an empty text past the end.
    dropDown.rows->setRows<FilterChoiceCell>([choices, labelTag](FilterChoiceCell &cell, int index) {
        platform::setTag(cell.label(), labelTag);
        cell.label()->setText(choices.value(index));
    });
    return dropDown;
}

QRect FilterView::box(double x, double y, double w, double h) const
{
    // Scales design points to this widget: with a width of 750, a design x of 60 becomes 120.
    const double sx = width() / designWidth;
    const double sy = height() / designHeight;
    return QRect(qRound(x * sx), qRound(y * sy), qRound(w * sx), qRound(h * sy));
}

void FilterView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeViews();
}

void FilterView::placeViews()
{
    m_bgView->setGeometry(box(60, 150, 250, 150));
    // The box picture has no member and is found by its object name.
    m_bgView->findChild<ImageButton *>("boxPicture")->setGeometry(box(0, 0, 250, 150));
    m_clearBtn->setGeometry(box(10, 10, 30, 30));
    m_sureBtn->setGeometry(box(210, 10, 30, 30));
    m_titleView->setGeometry(box(42, 7, 166, 36));
    m_titleView->setFont(platform::Scale::font(20));
    const double captionY[] = {50, 78, 108};
    const double captionWidth[] = {50, 90, 90};
    for (int index = 0; index < 3; ++index) {
        m_captions[index]->setGeometry(box(10, captionY[index], captionWidth[index], 21));
        m_captions[index]->setFont(platform::Scale::font(20));
    }
    for (int index = 0; index < 3; ++index) {
        m_sexButtons[index]->setGeometry(box(60 + 60 * index, 45, 60, 30));
        m_sexButtons[index]->setFont(platform::Scale::font(16));
    }
    const double frameY[] = {74, 106};
    for (int index = 0; index < 2; ++index) {
        m_textFrames[index]->setGeometry(box(100, frameY[index], 110, 30));
        // The label fills its frame, in the frame's own coordinates.
        m_textFrames[index]->findChild<QLabel *>()->setGeometry(m_textFrames[index]->rect());
    }
    m_sanjiaobtn->setGeometry(box(205, 74, 35, 30));
    m_sanjiaobtn2->setGeometry(box(205, 106, 35, 30));
    // At layout a list is shown unless the other one is open, and stays open or closed as render
    // last recorded.
    renderDropDown(m_ageList, m_ageListOpen, !m_distanceListOpen, int(RunnerFilter::ageBands().size()));
    renderDropDown(m_distanceList, m_distanceListOpen, !m_ageListOpen, int(RunnerFilter::distances().size()));
}

void FilterView::render(const RunnerFilter &filter)
{
    for (const Sex sex : {Sex::All, Sex::Male, Sex::Female}) {
        ImageButton *button = m_sexButtons[int(sex)];
        const bool selected = filter.sex() == sex;
        button->setChecked(selected);
        // An empty image removes the selected background from a button that is no longer chosen.
        button->setBackgroundImage(selected ? selectedSexBackground : QString());
    }
    m_yearLbel->setText(filter.ageText());
    m_distanceLabel->setText(filter.distanceText());
    // The open flags are kept for placeViews, which has no filter to ask.
    m_ageListOpen = filter.isAgeListOpen();
    m_distanceListOpen = filter.isDistanceListOpen();
    renderDropDown(m_ageList, m_ageListOpen, filter.isAgeListShown(), int(RunnerFilter::ageBands().size()));
    renderDropDown(m_distanceList, m_distanceListOpen, filter.isDistanceListShown(),
                   int(RunnerFilter::distances().size()));
}

void FilterView::renderDropDown(const DropDown &dropDown, bool open, bool shown, int rowCount)
{
    // The list is recognised by its box, so the age list sits at design y 225 and the distance
    // list at 255.
    const bool isAgeList = dropDown.box == m_ageList.box;
    const double y = isAgeList ? 225 : 255;
    // A closed list is only its header, so that it does not cover the choice under it.
    dropDown.box->setGeometry(box(165, y, listWidth, open ? listHeight : listRowHeight));
    // The header is one scaled row high and the rows take whatever height is left, none when
    // closed.
    dropDown.header->setGeometry(0, 0, dropDown.box->width(), box(0, 0, 0, listRowHeight).height());
    dropDown.rows->setGeometry(0, dropDown.header->height(), dropDown.box->width(),
                               dropDown.box->height() - dropDown.header->height());
    const int count = open ? rowCount : 0;
    // Rows are rebuilt only when the count changes: all choices when open, none when closed.
    if (dropDown.rows->count() != count)
        dropDown.rows->reload(count);
    dropDown.rows->setVisible(open);
    dropDown.box->setVisible(shown);
    // Raised so that an open list draws over the box beneath it.
    dropDown.box->raise();
}

void FilterView::place(Place place)
{
    // A running slide is stopped first, or it would keep moving the panel after this jump.
    if (m_slide)
        m_slide->stop();
    // Positions come from the parent's size, or from the panel's own when it has no parent.
    move(position(place, parentWidget() ? parentWidget()->size() : size()));
}

void FilterView::slideIn()
{
    // 500 ms out to the overshoot, then a short 100 ms settle back to rest.
    slide(Place::Overshoot, 500, Place::Rest, 100);
}

void FilterView::slideOut()
{
    // The reverse: 100 ms to the overshoot, then 500 ms off to the right.
    slide(Place::Overshoot, 100, Place::OutOfSight, 500);
}

bool FilterView::isSliding() const
{
    // False before any slide; otherwise true only while the last group started is running.
    return m_slide && m_slide->state() == QAbstractAnimation::Running;
}

void FilterView::slide(Place via, int firstMs, Place to, int secondMs)
{
    if (m_slide)
        m_slide->stop();
    const QSize screen = parentWidget() ? parentWidget()->size() : size();
    auto *group = new QSequentialAnimationGroup(this);
    QPoint from = pos();
    // Each step starts where the one before ends, the first at the current position, so a slide
    // can begin part way through another.
    for (const auto &[place, ms] : {std::pair{via, firstMs}, std::pair{to, secondMs}}) {
        auto *step = new QPropertyAnimation(this, "pos", group);
        step->setStartValue(from);
        step->setEndValue(position(place, screen));
        step->setDuration(ms);
        step->setEasingCurve(QEasingCurve::InOutQuad);
        from = position(place, screen);
        group->addAnimation(step);
    }
    m_slide = group;
    // The group deletes itself when it stops, whether it finishes or a later place or slide stops
    // it.
    group->start(QAbstractAnimation::DeleteWhenStopped);
}
