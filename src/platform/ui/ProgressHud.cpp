/*
 * Shows one heads-up box at a time over the key window. A static QPointer holds the live overlay:
 * show() reuses it on the same window and replaces it otherwise, and dismiss() hides it, detaches
 * it and deletes it. A status box spins and blocks taps until it is dismissed. An info, error or
 * success box draws its own icon, lets taps through and dismisses itself after a time that grows
 * with the text. The text is broken into balanced lines, and the box is sized around those lines
 * and the icon, then centred.
 */
#include "ProgressHud.h"

#include "LoopSpinner.h"
#include "Scale.h"
#include "Theme.h"
#include "Window.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QTimer>

namespace platform {

namespace {
constexpr int kMinimumMilliseconds = 1500;
constexpr int kMillisecondsPerCharacter = 80;
constexpr int kMaximumMilliseconds = 5000;
constexpr int kPadding = 16;
constexpr int kIconSide = 36;
constexpr int kTextGap = 10;
constexpr int kMinimumBoxWidth = 100;

// The text in lines no wider than `width`: a line breaks between words, or inside a word wider than a line;
// a line break in the text starts a new line.
QStringList wrap(const QString &text, const QFont &font, int width)
{
    QStringList lines;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Each paragraph is laid out on its own, so a line break in the text always starts a new line.
    for (const QString &paragraph : text.split(u'\n')) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines.append(paragraph.mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();
    }
    return lines;
}

// As few lines as the widest text allows, all broken at the narrowest width that keeps them that few: the
// lines come out even, so a text a little wider than one line splits in halves instead of leaving its last
// character alone on the second.
QStringList balancedLines(const QString &text, const QFont &font)
{
    // Empty text gives no lines, so the box holds the icon alone.
    if (text.isEmpty())
        return {};
    // This is the fewest lines that the widest allowed width gives.
    const qsizetype count = wrap(text, font, ProgressHud::maximumLineWidth).size();
    int narrow = 1;
    int wide = ProgressHud::maximumLineWidth;
    // This is a binary search for the narrowest width that keeps that count. Narrowing never
    // lowers the count, so each middle that still fits becomes the new upper end. A text needing
    // two lines at full width settles just before a third line would start.
    while (narrow < wide) {
        const int middle = (narrow + wide) / 2;
        if (wrap(text, font, middle).size() <= count)
            wide = middle;
        else
            narrow = middle + 1;
    }
    return wrap(text, font, wide);
}

} // namespace

// The overlay itself: a clear widget over the whole window with a dark rounded box in its centre.
class ProgressHud::Overlay : public QWidget
{
public:
    // host is null when no window is key. m_host is a QPointer, so a deleted window also reads as
    // null.
    explicit Overlay(Window *host) : m_host(host)
    {
        QFont textFont = font();
        textFont.setPixelSize(15);
        setFont(textFont);
        m_spinner = new LoopSpinner(this);
        m_spinner->resize(kIconSide, kIconSide);
        m_dismissTimer->setObjectName("hudDismissTimer");
        m_dismissTimer->setSingleShot(true);
        // The timer goes through the static dismiss(), which removes whatever overlay is current.
        QObject::connect(m_dismissTimer, &QTimer::timeout, this, [] { ProgressHud::dismiss(); });
    }

    void present(Kind kind, const QString &text)
    {
        m_kind = kind;
        m_text = text;
        // The lines use the overlay's 15-pixel font, the same font that layoutBox() measures with
        // and the paint draws with.
        m_lines = balancedLines(text, font());
        // A clear mask: only a status keeps the screens below from being tapped.
        setAttribute(Qt::WA_TransparentForMouseEvents, kind != Kind::Status);
        if (kind == Kind::Status) {
            // A status has no timeout, so a dismissal still pending from an earlier message is
            // stopped.
            m_dismissTimer->stop();
            m_spinner->show();
            m_spinner->start();
        } else {
            m_spinner->stop();
            m_spinner->hide();
            // Starting the timer again gives the new message its full time, not what remained of
            // the old one.
            m_dismissTimer->start(displayMilliseconds(text));
        }
        layoutBox();
        update();
    }

    Kind kind() const { return m_kind; }
    QString text() const { return m_text; }
    QStringList lines() const { return m_lines; }
    QRect box() const { return m_box; }
    Window *host() const { return m_host; }

protected:
    void resizeEvent(QResizeEvent *) override { layoutBox(); }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::colour(Theme::Colour::HudGround));
        painter.drawRoundedRect(m_box, 10, 10);
        // A status shows the spinner child instead of a painted icon.
        if (m_kind != Kind::Status)
            paintIcon(painter);
        painter.setPen(Theme::colour(Theme::Colour::LightText));
        painter.drawText(m_textRect, Qt::AlignCenter, m_lines.join(u'\n'));
    }

private:
    void layoutBox()
    {
        // The text is measured within maximumLineWidth, with the same centre alignment the paint
        // uses, so the box fits the drawn text.
        const QRect textBounds = m_lines.isEmpty()
                                     ? QRect()
                                     : fontMetrics().boundingRect(QRect(0, 0, maximumLineWidth, 10000),
                                                                  Qt::AlignCenter, m_lines.join(u'\n'));
        // Text 150 pixels wide gives a box of 150 + 32 = 182. Short text, or no text, still gets
        // the 100-pixel minimum, since 36 + 32 is only 68.
        const int boxWidth = qMax(kMinimumBoxWidth, qMax(textBounds.width(), kIconSide) + 2 * kPadding);
        // The gap below the icon is kept only when there is text, so an empty text gives a box 36
        // + 32 = 68 high.
        const int textHeight = textBounds.isEmpty() ? 0 : textBounds.height() + kTextGap;
        const int boxHeight = kIconSide + textHeight + 2 * kPadding;
        m_box = QRect((width() - boxWidth) / 2, (height() - boxHeight) / 2, boxWidth, boxHeight);
        m_icon = QRect(m_box.center().x() - kIconSide / 2 + 1, m_box.top() + kPadding, kIconSide, kIconSide);
        m_textRect = QRect(m_box.left() + kPadding, m_icon.bottom() + 1 + kTextGap, boxWidth - 2 * kPadding,
                           textBounds.height());
        // The spinner sits exactly where a painted icon would.
        m_spinner->move(m_icon.topLeft());
    }

    // Our own icons: a white ring holding an "i", a cross or a tick.
    void paintIcon(QPainter &painter) const
    {
        // The ring is inset so the 2.5-pixel stroke stays inside the icon square.
        const QRectF ring = QRectF(m_icon).adjusted(1.5, 1.5, -1.5, -1.5);
        const QColor light = Theme::colour(Theme::Colour::LightText);
        painter.setPen(QPen(light, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(ring);
        const QPointF c = ring.center();
        // u is a tenth of the ring's width, so the marks scale with the icon: a 33-pixel ring
        // gives u = 3.3.
        const double u = ring.width() / 10;
        switch (m_kind) {
        case Kind::Info:
            painter.drawLine(QPointF(c.x(), c.y() - 0.5 * u), QPointF(c.x(), c.y() + 2.6 * u));
            painter.setBrush(light);
            painter.setPen(Qt::NoPen);
            painter.drawEllipse(QPointF(c.x(), c.y() - 2.4 * u), 1.6, 1.6);
            break;
        case Kind::Error:
            painter.drawLine(QPointF(c.x() - 2 * u, c.y() - 2 * u), QPointF(c.x() + 2 * u, c.y() + 2 * u));
            painter.drawLine(QPointF(c.x() + 2 * u, c.y() - 2 * u), QPointF(c.x() - 2 * u, c.y() + 2 * u));
            break;
        case Kind::Success: {
            QPainterPath tick;
            tick.moveTo(c.x() - 2.4 * u, c.y() + 0.2 * u);
            tick.lineTo(c.x() - 0.7 * u, c.y() + 1.9 * u);
            tick.lineTo(c.x() + 2.6 * u, c.y() - 1.7 * u);
            painter.drawPath(tick);
            break;
        }
        case Kind::None:
        case Kind::Status:
            break;
        }
    }

    QPointer<Window> m_host;
    Kind m_kind = Kind::None;
    QString m_text;
    QStringList m_lines;
    LoopSpinner *m_spinner;
    QTimer *m_dismissTimer = new QTimer(this);
    QRect m_box;
    QRect m_icon;
    QRect m_textRect;
};

QPointer<ProgressHud::Overlay> &ProgressHud::current()
{
    // Function-local, so every caller shares one slot. It reads null once the overlay is deleted.
    static QPointer<Overlay> overlay;
    return overlay;
}

void ProgressHud::show(Kind kind, const QString &text)
{
    Window *window = Window::keyWindow();
    Overlay *overlay = current();
    // An overlay on another window is dismissed, and a new overlay is made for the key window.
    if (overlay && overlay->host() != window) {
        dismiss();
        overlay = nullptr;
    }
    if (!overlay) {
        overlay = new Overlay(window);
        // With no key window the overlay has no host and is only sized to the design size.
        if (window)
            window->addOverlay(overlay);
        else
            overlay->resize(Scale::designSize());
        current() = overlay;
    }
    // Laid out before it is shown, so the first paint already has the box.
    overlay->present(kind, text);
    overlay->show();
    // Raised on every show, so it stays above overlays added since.
    overlay->raise();
}

void ProgressHud::showWithStatus(const QString &text)
{
    show(Kind::Status, text);
}

void ProgressHud::showInfo(const QString &text)
{
    show(Kind::Info, text);
}

void ProgressHud::showError(const QString &text)
{
    show(Kind::Error, text);
}

void ProgressHud::showSuccess(const QString &text)
{
    show(Kind::Success, text);
}

void ProgressHud::dismiss()
{
    Overlay *overlay = current();
    if (!overlay)
        return;
    // The slot is cleared first, so the current* getters and isVisible() read empty from here on,
    // and a second dismiss() does nothing.
    current() = nullptr;
    overlay->hide();
    if (Window *window = overlay->host())
        window->removeOverlay(overlay);
    // deleteLater is used because dismiss() may run from the overlay's own timer.
    overlay->deleteLater();
}

bool ProgressHud::isVisible()
{
    // True while an overlay is current, whether or not it has painted yet.
    return current();
}

QString ProgressHud::currentText()
{
    Overlay *overlay = current();
    return overlay ? overlay->text() : QString();
}

ProgressHud::Kind ProgressHud::currentKind()
{
    Overlay *overlay = current();
    return overlay ? overlay->kind() : Kind::None;
}

int ProgressHud::displayMilliseconds(const QString &text)
{
    // 20 characters give 1500 + 80 × 20 = 3100 ms. Empty text gives 1500 ms, and 44 or more
    // characters reach the 5000 ms cap.
    return qBound(kMinimumMilliseconds, kMinimumMilliseconds + kMillisecondsPerCharacter * int(text.size()),
                  kMaximumMilliseconds);
}

QStringList ProgressHud::currentLines()
{
    Overlay *overlay = current();
    return overlay ? overlay->lines() : QStringList();
}

QRect ProgressHud::currentBox()
{
    Overlay *overlay = current();
    return overlay ? overlay->box() : QRect();
}

QWidget *ProgressHud::overlay()
{
    return current();
}

} // namespace platform
