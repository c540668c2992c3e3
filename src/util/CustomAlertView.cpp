/*
 * Builds a white rounded input box of either form in its constructor, then shows it on a dimming
 * cover over the key window. The cover swallows presses, so only the box's own controls respond. A
 * button press goes through buttonPressed, which answers only once and tells the delegate while
 * its context still lives. shanchu then removes the cover with the box inside it. The QPointer
 * members let the box notice when the window, cover or context has gone.
 */
#include "util/CustomAlertView.h"

#include "platform/ui/Prompt.h"
#include "platform/ui/Scale.h"
#include "platform/ui/Theme.h"
#include "platform/ui/ViewTag.h"
#include "platform/ui/Window.h"
#include "util/CustomAlertViewDelegate.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVariantAnimation>

using platform::Scale;

namespace {

constexpr int textFormHeight = 150;
constexpr int dateFormHeight = 240;
constexpr double cornerRadius = 10;
// The cover's black runs from 10 to 30 percent opacity over 10 ms while the box slides into place.
constexpr double dimStart = 0.1;
constexpr double dimEnd = 0.3;
constexpr int appearMs = 10;
const QColor lineColor(200, 199, 204);

// The screen's width in points, which the box's sizes follow.
double screenWidth()
{
    return Scale::pt(Scale::designSize().width());
}

// The dimmed cover of the whole window under the box. Presses on it go nowhere.
class DimmingCover : public QWidget
{
public:
    // WA_NoSystemBackground leaves the window showing through, so only paintEvent's translucent
    // fill darkens it.
    DimmingCover() { setAttribute(Qt::WA_NoSystemBackground); }

    void setDim(double alpha)
    {
        m_alpha = alpha;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0, 0, 0, qRound(m_alpha * 255)));
    }
    // Accepting presses here stops them, so nothing under the dimming can be tapped while the box
    // is up.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }

private:
    double m_alpha = dimStart;
};

} // namespace

CustomAlertView::CustomAlertView(const QString &title, bool isNIL)
    : m_height(isNIL ? textFormHeight : dateFormHeight)
{
    const double W = screenWidth();
    const double boxWidth = W - 30;
    setObjectName(QStringLiteral("CustomAlertView"));
    // At W = 375 the box is 345 wide and starts at y = 100; show later moves it to the centre.
    setGeometry(QRectF(0, W * 100 / 375, boxWidth, m_height).toRect());

    m_titleLabel = new QLabel(title, this);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setGeometry(QRectF(10, 5, W - 50, 30).toRect());
    m_titleLabel->setAlignment(Qt::AlignCenter);
    QFont titleFont;
    titleFont.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                           QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK SC")});
    // 17 pixels at W = 375, scaling with the width.
    titleFont.setPixelSize(qRound(W * 17 / 375));
    m_titleLabel->setFont(titleFont);
    m_titleLabel->setStyleSheet(QStringLiteral("color: black;"));

    if (isNIL) {
        m_textField = new QLineEdit(this);
        m_textField->setObjectName(QStringLiteral("textField"));
        m_textField->setGeometry(QRectF(0, 45, boxWidth, W * 30 / 375).toRect());
        m_textField->setPlaceholderText(QStringLiteral("显示当前信息"));
        m_textField->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 5px;"
                                                  " background: white; color: black; padding: 0 6px; }")
                                       .arg(platform::Theme::css(platform::Theme::Colour::FieldBorder)));
    } else {
        m_datePicker = new QDateEdit(QDate::currentDate(), this);
        m_datePicker->setObjectName(QStringLiteral("datePicker"));
        m_datePicker->setGeometry(QRectF(0, 35, boxWidth, W * 40 / 375).toRect());
        // In the app's locale, as every widget is: "2026年12月22日星期二".
        m_datePicker->setDisplayFormat(m_datePicker->locale().dateFormat(QLocale::LongFormat));
        m_datePicker->setButtonSymbols(QAbstractSpinBox::NoButtons);
        m_datePicker->setAlignment(Qt::AlignCenter);
        // The month to pick from stays open below the field, where a phone's wheel would turn.
        auto *month = new QCalendarWidget(this);
        month->setObjectName(QStringLiteral("monthView"));
        // The calendar fills the band between the field and the separator. At W = 375 that band is
        // 240 − 46 − 35 − 40 = 119 high.
        month->setGeometry(
            QRectF(0, 35 + W * 40 / 375, boxWidth, m_height - 46 - 35 - W * 40 / 375).toRect());
        month->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        month->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
        month->setNavigationBarVisible(false);
        // Six weeks and the day names fit the band between the field and the buttons.
        QFont small = month->font();
        // Each of the seven lines gets a seventh of the height, with 62 percent of it for text:
        // 119 / 7 × 0.62 = 10.54, so 10 pixels, never under 9.
        small.setPixelSize(qMax(9, int(month->height() / 7.0 * 0.62)));
        month->setFont(small);
        month->setSelectedDate(m_datePicker->date());
        // Calendar clicks set the field, and any change to the field moves the calendar's
        // selection. setSelectedDate does not emit clicked, so the two connections do not loop.
        connect(month, &QCalendarWidget::clicked, m_datePicker, &QDateEdit::setDate);
        connect(m_datePicker, &QDateEdit::dateChanged, month, &QCalendarWidget::setSelectedDate);
    }

    // The buttons split the width around a two-unit gap in the middle, where the vertical line
    // stands. The horizontal line lies 46 above the bottom, 6 above the buttons. Both lines scale
    // from 0.8 and 0.5 at W = 375 but are never thinner than a pixel.
    const double half = boxWidth / 2;
    addButton(platform::Prompt::cancelTitle(), cancelTag, QRectF(0, m_height - 40, half - 1, 30).toRect());
    addButton(platform::Prompt::okTitle(), confirmTag,
              QRectF(half + 1, m_height - 40, half - 1, 30).toRect());
    addLine(QRectF(0, m_height - 46, boxWidth, qMax(1.0, W * 0.8 / 375)).toRect());
    addLine(QRectF(half, m_height - 46, qMax(1.0, W * 0.5 / 375), 46).toRect());
}

CustomAlertView::~CustomAlertView() = default;

void CustomAlertView::setDelegate(QObject *context, CustomAlertViewDelegate *delegate)
{
    // A delegate is only called while its context lives, and that is tracked through the QPointer.
    // With no context there is nothing to track, so the delegate is dropped.
    if (delegate && !context) {
        qWarning("CustomAlertView: a delegate without a context is not kept");
        delegate = nullptr;
    }
    m_delegateContext = context;
    m_delegate = delegate;
}

QWidget *CustomAlertView::overlay() const
{
    return m_overlay;
}

void CustomAlertView::show()
{
    platform::Window *window = platform::Window::keyWindow();
    // A second show of the same box is refused while its cover is still there.
    if (!window || m_overlay) {
        qWarning("CustomAlertView: nothing to show the box on");
        return;
    }
    auto *cover = new DimmingCover;
    platform::setTag(cover, overlayTag);
    m_overlay = cover;
    m_window = window;
    window->addOverlay(cover);
    // Reparenting hides a widget, so the box is shown again right after. From here the window owns
    // the cover and, through it, the box.
    setParent(cover);
    QWidget::show();

    // The box slides from where it was made to the middle of the window while the cover darkens.
    const QPoint start = pos();
    const QPoint centred((cover->width() - width()) / 2, (cover->height() - height()) / 2);
    auto *appear = new QVariantAnimation(this);
    appear->setStartValue(0.0);
    appear->setEndValue(1.0);
    appear->setDuration(appearMs);
    connect(appear, &QVariantAnimation::valueChanged, this, [this, cover, start, centred](const QVariant &v) {
        const double progress = v.toDouble();
        cover->setDim(dimStart + (dimEnd - dimStart) * progress);
        // Progress runs from 0 to 1, so the box moves in a straight line from its start to the
        // centre while the dimming goes from 0.1 to 0.3.
        move(start + (centred - start) * progress);
    });
    // DeleteWhenStopped frees the animation when it ends. It is also the box's child, so it goes
    // with the box if the box goes first.
    appear->start(QAbstractAnimation::DeleteWhenStopped);
    // Only the text form has a field to take the keyboard focus.
    if (m_textField)
        m_textField->setFocus();
}

void CustomAlertView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
}

void CustomAlertView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Children are clipped to the rounded corners too.
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    // The mask follows the rounded outline, so the square corners of children such as the calendar
    // stay inside the box. It is rebuilt on each resize because it depends on the size.
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

QPushButton *CustomAlertView::addButton(const QString &title, int tag, const QRect &frame)
{
    auto *button = new QPushButton(title, this);
    button->setObjectName(tag == cancelTag ? QStringLiteral("cancelButton")
                                           : QStringLiteral("confirmButton"));
    platform::setTag(button, tag);
    button->setGeometry(frame);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QPushButton { color: black; border: none; background: transparent; }"
                       "QPushButton:pressed { background: %1; }")
            .arg(platform::Theme::css(platform::Theme::Colour::PlainPressed)));
    // Each button reports its own tag, which buttonPressed maps to the delegate's index.
    connect(button, &QPushButton::clicked, this, [this, tag] { buttonPressed(tag); });
    return button;
}

void CustomAlertView::addLine(const QRect &frame)
{
    auto *line = new QWidget(this);
    line->setGeometry(frame);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, lineColor);
    line->setPalette(palette);
}

void CustomAlertView::buttonPressed(int tag)
{
    // One answer per box, however fast the taps come.
    if (m_answered)
        return;
    m_answered = true;
    // Cancel (100) becomes index 0; anything else, here only confirm (200), becomes 1.
    const int index = tag == cancelTag ? 0 : 1;
    // This runs before shanchu so the delegate can still read the text field or the date picker.
    if (m_delegate && m_delegateContext)
        m_delegate->doSomething(this, index);
    shanchu();
}

void CustomAlertView::shanchu()
{
    // When the box is shown, the cover is handed to the window for removal, with the box inside it
    // as its child. A box that was never shown, or whose window or cover is gone, deletes itself
    // later instead.
    if (m_window && m_overlay)
        m_window->removeOverlay(m_overlay);
    else
        deleteLater();
}
