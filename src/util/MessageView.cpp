/*
 * A toast: the constructor lays a background image over the whole frame and a centred,
 * word-wrapped white label over it. show() carries the toast onto the key window and starts a
 * chain in which each step starts the next when it ends. The rise animation's finish schedules
 * shanchu() after stillSeconds, and the fade's finish calls deleteView(), which hides the toast
 * and deletes it later.
 */
#include "util/MessageView.h"

#include "platform/ui/Animations.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Timers.h"
#include "platform/ui/Window.h"

#include <QAbstractAnimation>
#include <QGraphicsOpacityEffect>
#include <QLabel>

using platform::Animations;

MessageView::MessageView(const QRect &frame)
{
    setGeometry(frame);
    setAttribute(Qt::WA_TranslucentBackground);
    auto *background =
        new platform::ImageView(platform::ImageLibrary::named(QStringLiteral("toast_bg.png")), this);
    background->setGeometry(0, 0, frame.width(), frame.height());

    // The label is inset 15 points at the sides and 10 at the top and bottom, so a 200 × 60 frame
    // leaves a 170 × 40 text area.
    m_contentLabel = new QLabel(this);
    m_contentLabel->setObjectName(QStringLiteral("contentLabel"));
    m_contentLabel->setGeometry(15, 10, frame.width() - 30, frame.height() - 20);
    m_contentLabel->setWordWrap(true);
    m_contentLabel->setAlignment(Qt::AlignCenter);
    m_contentLabel->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    QFont font = m_contentLabel->font();
    font.setPixelSize(17);
    m_contentLabel->setFont(font);
}

void MessageView::show()
{
    platform::Window *window = platform::Window::keyWindow();
    // Without a key window the toast stays parentless, unshown and undeleted.
    if (!window) {
        qWarning("MessageView: no window to show the toast on");
        return;
    }
    setParent(window);
    // QRect centres round down: a 400 × 800 window gives (199, 399), a 200 × 60 toast (99, 29), so
    // the toast's top-left lands at (100, 370).
    move(window->rect().center() - rect().center());
    raise();
    QWidget::show();
    QAbstractAnimation *rise = Animations::translate(this, {}, {0, -10}, riseMs, true);
    connect(rise, &QAbstractAnimation::finished, this,
            [this] { platform::after(this, stillSeconds, [this] { shanchu(); }); });
}

void MessageView::shanchu()
{
    QAbstractAnimation *fade = Animations::fade(this, 1.0, 0.2, fadeMs);
    connect(fade, &QAbstractAnimation::finished, this, [this] {
        // Once the fade ends, any opacity effect is set fully clear before the toast is hidden and
        // deleted.
        if (auto *effect = qobject_cast<QGraphicsOpacityEffect *>(graphicsEffect()))
            effect->setOpacity(0);
        deleteView();
    });
}

void MessageView::deleteView()
{
    hide();
    deleteLater();
}
