/*
 * Builds the mobile-check screen's widgets and hands its two button taps, with the typed text, to
 * the CheckCodeModel, which holds all request and countdown logic. The constructor binds the model
 * and listens for two of its signals: a new code-button text is copied into the countdown label,
 * and finished pops the screen. viewDidLoad builds the widgets, then places them, and resizeEvent
 * places them again only once they exist. The code button shows its text through a label laid over
 * it that lets clicks fall through to the button.
 */
#include "account/CheckCodeViewController.h"

#include "platform/ui/DigitField.h"
#include "platform/ui/ImageButton.h"
#include "platform/ui/Scale.h"
#include "platform/ui/Theme.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using platform::Scale;
using platform::Theme;
using Colour = platform::Theme::Colour;

namespace {

// Both the number field and the code field come from here, so they share the digit-only input and
// the white rounded style; only the object name and the placeholder differ.
QLineEdit *makeField(QWidget *parent, const char *name, const QString &placeholder)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(QLatin1String(name));
    field->setPlaceholderText(placeholder);
    platform::acceptDigitsOnly(field);
    field->setStyleSheet(QStringLiteral("QLineEdit { background: white; color: %1; border: 1px solid %2; "
                                        "border-radius: 5px; padding: 0 6px; }")
                             .arg(Theme::css(Colour::DialogText), Theme::css(Colour::FieldBorder)));
    return field;
}

// A flat strip in one theme colour; its size comes from placeViews, which makes it one pixel high.
QFrame *makeLine(QWidget *parent, const char *name, Colour colour)
{
    auto *line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(Theme::css(colour)));
    return line;
}

} // namespace

CheckCodeViewController::CheckCodeViewController(CheckCodeModel *model, QWidget *parent)
    : platform::Screen(parent), m_model(model)
{
    bindModel(m_model);
    // The label, not the button, carries the text, so each change of the model's text is copied
    // into it; the first text is set when buildUI creates the label.
    connect(m_model, &CheckCodeModel::codeButtonTextChanged, this,
            [this] { m_countdownLabel->setText(m_model->codeButtonText()); });
    // A change the server accepted leaves the screen the same way the back button does.
    connect(m_model, &CheckCodeModel::finished, this, &CheckCodeViewController::popScreen);
}

void CheckCodeViewController::viewDidLoad()
{
    setObjectName("checkCodeView");
    // Lets the style sheet's white ground, which selects this widget by its object name, actually
    // paint the widget.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#checkCodeView { background: white; }"));
    // Placing needs the widgets built, so buildUI must come first.
    buildUI();
    placeViews();
}

void CheckCodeViewController::buildUI()
{
    m_backBtn = new platform::ImageButton(this);
    m_backBtn->setObjectName("backBtn");
    m_backBtn->setAccessibleName(QStringLiteral("返回"));
    m_backBtn->setBackgroundImage("back_btn.png");
    connect(m_backBtn, &platform::ImageButton::clicked, this, &CheckCodeViewController::popScreen);

    m_titleLabel = new QLabel(m_model->title(), this);
    m_titleLabel->setObjectName("titleLabel");
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::css(Colour::DialogText)));

    m_phoneField = makeField(this, "phoneField", QStringLiteral("输入电话"));
    // Only the number field gets a clear button; the code field has none.
    m_phoneField->setClearButtonEnabled(true);
    m_greyLine = makeLine(this, "greyLine", Colour::FieldLine);
    m_codeField = makeField(this, "codeField", QStringLiteral("短信验证码"));
    m_greenLine = makeLine(this, "greenLine", Colour::CodeLine);

    m_codeButton = new QPushButton(this);
    m_codeButton->setObjectName("codeButton");
    m_codeButton->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; border: none; border-radius: 5px; }")
            .arg(Theme::css(Colour::CodeButton)));
    connect(m_codeButton, &QPushButton::clicked, this, &CheckCodeViewController::checkCodeButtonClick);
    // The label is a child of the code button and covers its whole area (set in placeViews); the
    // button itself is given no text.
    m_countdownLabel = new QLabel(m_model->codeButtonText(), m_codeButton);
    m_countdownLabel->setObjectName("countdownLabel");
    m_countdownLabel->setAlignment(Qt::AlignCenter);
    // Without this the label would take the clicks meant for the button beneath it.
    m_countdownLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_countdownLabel->setStyleSheet(QStringLiteral("color: white;"));

    m_nextButton = new QPushButton(QStringLiteral("下一步"), this);
    m_nextButton->setObjectName("nextButton");
    m_nextButton->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; }")
                                    .arg(Theme::css(Colour::NextButton)));
    connect(m_nextButton, &QPushButton::clicked, this, &CheckCodeViewController::nextButtonClick);
}

void CheckCodeViewController::placeViews()
{
    const int screenWidth = width();
    m_backBtn->setGeometry(Scale::rect(8, 18, 44, 44));
    m_titleLabel->setGeometry(Scale::rect(60, 22, 255, 40));
    m_titleLabel->setFont(Scale::font(20, true));
    // The number field's top sits 120 scaled points above the middle of the screen; the rows below
    // it are laid out in plain pixels from there.
    const int phoneTop = height() / 2 - qRound(Scale::pt(120));
    m_phoneField->setGeometry(40, phoneTop, screenWidth - 80, 30);
    m_greyLine->setGeometry(35, phoneTop + 35, screenWidth - 70, 1);
    // Each row hangs off the one above: the code row starts 20 pixels under the grey line, i.e. 55
    // below phoneTop.
    const int codeTop = m_greyLine->y() + 20;
    m_codeField->setGeometry(40, codeTop, 120, 30);
    m_greenLine->setGeometry(35, codeTop + 35, 130, 1);
    // The button starts 150 pixels right of the field's left edge and ends 40 from the right edge,
    // like the number field: on a 375-pixel-wide screen it is 375 - 40 - 190 = 145 wide.
    m_codeButton->setGeometry(40 + 150, codeTop, screenWidth - 40 - (40 + 150), 35);
    // rect() is in the button's own coordinates, so the label covers the button exactly from its
    // corner.
    m_countdownLabel->setGeometry(m_codeButton->rect());
    m_countdownLabel->setFont(Scale::font(17));
    m_nextButton->setGeometry(40, m_greenLine->y() + 15, screenWidth - 80, 40);
    m_nextButton->setFont(Scale::font(18));
}

void CheckCodeViewController::resizeEvent(QResizeEvent *event)
{
    platform::Screen::resizeEvent(event);
    // m_nextButton is the last widget buildUI creates; a resize that arrives before it exists
    // places nothing.
    if (m_nextButton)
        placeViews();
}

void CheckCodeViewController::mousePressEvent(QMouseEvent *event)
{
    // A press that reaches the screen itself, outside the fields, takes focus from whichever
    // widget holds it, which ends the typing.
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    platform::Screen::mousePressEvent(event);
}

void CheckCodeViewController::checkCodeButtonClick()
{
    // The number goes as typed; the model checks whether it is a mobile number.
    m_model->checkCodeButtonClick(m_phoneField->text());
}

void CheckCodeViewController::nextButtonClick()
{
    m_model->nextButtonClick(m_phoneField->text(), m_codeField->text());
}
