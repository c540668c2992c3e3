/*
 * Builds and runs modal alerts. show creates an Alert, records it in a process-wide list of open
 * alerts, and makes it an overlay of the key window, or a top-level widget of the design size when
 * there is none. The alert paints a dimming layer and centres a box of labels and buttons, built
 * once at construction and re-placed on every resize. A tap goes through tapButton, which takes
 * the callback out, takes the alert down, calls back, then deletes the alert later.
 * dismissWithoutAction takes it down without calling back.
 */
#include "Alert.h"

#include "Scale.h"
#include "Theme.h"
#include "Window.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform {

namespace {

// A function-local static, so the list exists on first use. It holds pointers it does not own;
// takeDown and the destructor remove them.
QList<Alert *> &openAlerts()
{
    static QList<Alert *> alerts;
    return alerts;
}

// The box width at the design size; placeBox scales it with the alert's width.
constexpr int kDesignBoxWidth = 270;

// A hairline between the texts and the buttons, and between buttons.
QFrame *separator(Qt::Orientation orientation)
{
    auto *line = new QFrame;
    line->setObjectName("alertSeparator");
    if (orientation == Qt::Horizontal)
        line->setFixedHeight(1);
    else
        line->setFixedWidth(1);
    return line;
}

} // namespace

Alert *Alert::show(const QString &title, const QString &message, const QStringList &buttons, int tag,
                   QObject *context, Callback callback)
{
    auto *alert = new Alert(title, message, buttons, tag);
    alert->m_callback = std::move(callback);
    if (context) {
        // Dropping the callback (not just skipping the call) also frees whatever it captured with the
        // context.
        connect(context, &QObject::destroyed, alert, [alert] { alert->m_callback = {}; });
    }
    openAlerts().append(alert);
    // m_host is a QPointer: a window destroyed while the alert is up leaves it null, and takeDown
    // then skips removing the overlay.
    alert->m_host = Window::keyWindow();
    if (alert->m_host)
        alert->m_host->addOverlay(alert);
    else
        alert->resize(Scale::designSize());
    // Qualified to reach QWidget::show, which the static Alert::show overloads hide.
    alert->QWidget::show();
    alert->raise();
    alert->setFocus();
    return alert;
}

Alert *Alert::show(const Prompt &prompt, QObject *context)
{
    return show(prompt.title, prompt.message, prompt.buttonTitles(), prompt.tag, context,
                [buttons = prompt.buttons](int, int index) {
                    if (const std::function<void()> &action = buttons.at(index).action)
                        action();
                });
}

QList<Alert *> Alert::visibleAlerts()
{
    return openAlerts();
}

Alert::Alert(const QString &title, const QString &message, const QStringList &buttons, int tag)
    : m_title(title), m_message(message), m_buttonTitles(buttons), m_tag(tag)
{
    // Modal for keys too: a text field below must not keep typing while the alert asks.
    setFocusPolicy(Qt::StrongFocus);
    // Built once; placeBox only sizes and positions the box.
    m_box = buildBox();
}

Alert::~Alert()
{
    // This also covers an alert deleted without being taken down; removeOne does nothing when the
    // alert is already gone.
    openAlerts().removeOne(this);
}

QFrame *Alert::buildBox()
{
    auto *box = new QFrame(this);
    box->setObjectName("alertBox");
    box->setStyleSheet(
        QStringLiteral("#alertBox { background: %1; border-radius: 12px; }"
                       "#alertSeparator { background: %2; border: none; }"
                       "QPushButton { color: %3; background: transparent; border: none;"
                       " font-size: 17px; min-height: 44px; }"
                       "QPushButton:pressed { background: %4; }")
            .arg(Theme::css(Theme::Colour::DialogGround), Theme::css(Theme::Colour::DialogSeparator),
                 Theme::css(Theme::Colour::DialogAction), Theme::css(Theme::Colour::DialogPressed)));

    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(16, 20, 16, 20);
    texts->setSpacing(6);
    // An empty title or message gets no label, so it adds no spacing either.
    auto addText = [&](const QString &text, const char *name, int pixelSize, bool bold) {
        if (text.isEmpty())
            return;
        auto *label = new QLabel(text);
        // Always as written: a message may quote outside text (a scanned code), which must not turn into markup.
        label->setTextFormat(Qt::PlainText);
        label->setObjectName(name);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        QFont font = label->font();
        font.setPixelSize(pixelSize);
        font.setBold(bold);
        label->setFont(font);
        label->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::css(Theme::Colour::DialogText)));
        texts->addWidget(label);
    };
    addText(m_title, "alertTitle", 17, true);
    addText(m_message, "alertMessage", 14, false);
    column->addLayout(texts);

    // Exactly two buttons share a row; one, three or more go in a column.
    const bool sideBySide = m_buttonTitles.size() == 2;
    QBoxLayout *buttonRow =
        sideBySide ? static_cast<QBoxLayout *>(new QHBoxLayout) : static_cast<QBoxLayout *>(new QVBoxLayout);
    buttonRow->setSpacing(0);
    for (int index = 0; index < m_buttonTitles.size(); ++index) {
        if (!sideBySide || index == 0)
            column->addWidget(separator(Qt::Horizontal));
        // In a row, a vertical hairline goes before the second button; in a stack, a horizontal
        // one goes before each button after the first.
        if (sideBySide && index == 1)
            buttonRow->addWidget(separator(Qt::Vertical));
        else if (!sideBySide && index > 0)
            buttonRow->addWidget(separator(Qt::Horizontal));
        auto *button = new QPushButton(m_buttonTitles.at(index));
        button->setObjectName(QStringLiteral("alertButton%1").arg(index));
        button->setCursor(Qt::PointingHandCursor);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The index is captured by value, so each button reports its own position through
        // tapButton, as a programmatic tap would.
        connect(button, &QPushButton::clicked, this, [this, index] { tapButton(index); });
        buttonRow->addWidget(button);
    }
    column->addLayout(buttonRow);
    return box;
}

void Alert::placeBox()
{
    // The design width is scaled by the alert's width, kept at least 200 but no wider than the
    // alert less 16 on each side. E.g. an alert as wide as the design size gets 270 when that
    // leaves the margins.
    const int boxWidth =
        qMin(width() - 32, qMax(200, width() * kDesignBoxWidth / Scale::designSize().width()));
    // Wrapped labels make the height depend on the width, so the height is asked for the chosen
    // width rather than taken from the size hint.
    const int boxHeight = m_box->layout()->hasHeightForWidth()
                              ? m_box->layout()->totalHeightForWidth(boxWidth)
                              : m_box->sizeHint().height();
    m_box->setGeometry((width() - boxWidth) / 2, (height() - boxHeight) / 2, boxWidth, boxHeight);
}

void Alert::resizeEvent(QResizeEvent *)
{
    placeBox();
}

void Alert::paintEvent(QPaintEvent *)
{
    // Black at alpha 102 of 255 dims whatever lies behind the overlay.
    QPainter(this).fillRect(rect(), QColor(0, 0, 0, 102));
}

void Alert::tapButton(int index)
{
    // m_closed stops a second tap, e.g. one before deleteLater runs, from calling back again.
    if (m_closed || index < 0 || index >= m_buttonTitles.size())
        return;
    // Taken out first: the callback may show another alert, delete the window, or tap again.
    Callback callback = std::move(m_callback);
    // A moved-from std::function is valid but unspecified, so it is cleared explicitly.
    m_callback = {};
    // The callback may destroy the alert, so the guard is checked before deleteLater.
    QPointer<Alert> self(this);
    takeDown();
    if (callback)
        callback(m_tag, index);
    if (self)
        self->deleteLater();
}

void Alert::dismissWithoutAction()
{
    if (m_closed)
        return;
    // Cleared now, so whatever the callback captured is freed at once rather than at deletion.
    m_callback = {};
    takeDown();
    deleteLater();
}

void Alert::takeDown()
{
    m_closed = true;
    // Removed at once, so visibleAlerts stops listing the alert before its deferred deletion.
    openAlerts().removeOne(this);
    hide();
    if (m_host)
        m_host->removeOverlay(this);
}

} // namespace platform
