/*
 * Builds the number editor's widgets once the view loads and lays them out on a 375-wide design
 * grid. The screen sends the field's text to EditUserInfoModel on "保存" or Return, and pops itself
 * when the model emits goBack. A model error leaves the field and its text as they are.
 */
#include "account/EditUserInfoViewController.h"

#include "platform/ui/DigitField.h"
#include "platform/ui/Scale.h"
#include "platform/ui/Theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using platform::Scale;
using platform::Theme;
using Colour = platform::Theme::Colour;

namespace {

constexpr double barHeight = 64;

} // namespace

EditUserInfoViewController::EditUserInfoViewController(EditUserInfoModel *model, QWidget *parent)
    : platform::Screen(parent), m_model(model)
{
    setObjectName("EditUserInfoViewController");
    // The model becomes bound before any signal is connected, so its goBack and error emissions
    // reach this screen.
    bindModel(m_model);
    // Only goBack closes the screen. A rejected number emits error instead, so the screen stays
    // open.
    connect(m_model, &EditUserInfoModel::goBack, this, &EditUserInfoViewController::popScreen);
}

void EditUserInfoViewController::viewDidLoad()
{
    setStyleSheet(QStringLiteral("#EditUserInfoViewController { background: white; }"
                                 "#navigationBar { background: %1; border-bottom: 1px solid %2; }"
                                 "QPushButton { border: none; color: %3; background: transparent; }")
                      .arg(Theme::css(Colour::NavigationGround), Theme::css(Colour::NavigationRule),
                           Theme::css(Colour::NavigationAction)));
    setAttribute(Qt::WA_StyledBackground);
    m_navigationBar = new QWidget(this);
    m_navigationBar->setObjectName("navigationBar");
    m_navigationBar->setAttribute(Qt::WA_StyledBackground);

    // "返回" pops the screen directly without consulting the model, so whatever is typed is dropped.
    m_backButton = new QPushButton(QStringLiteral("返回"), this);
    m_backButton->setObjectName("backButton");
    connect(m_backButton, &QPushButton::clicked, this, &EditUserInfoViewController::popScreen);
    m_titleLabel = new QLabel(m_model->title(), this);
    m_titleLabel->setObjectName("titleLabel");
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_saveButton = new QPushButton(QStringLiteral("保存"), this);
    m_saveButton->setObjectName("saveButton");
    connect(m_saveButton, &QPushButton::clicked, this, &EditUserInfoViewController::rightBarButtonItemClick);

    m_textField = new QLineEdit(this);
    m_textField->setObjectName("textField");
    m_textField->setPlaceholderText(m_model->placeholder());
    m_textField->setClearButtonEnabled(true);
    platform::acceptDigitsOnly(m_textField);
    connect(m_textField, &QLineEdit::returnPressed, this,
            &EditUserInfoViewController::rightBarButtonItemClick);
    placeViews();
}

void EditUserInfoViewController::placeViews()
{
    // The bar spans the full 375-wide design width. The buttons and title share its lower 44
    // points, beneath a 20-point top inset.
    m_navigationBar->setGeometry(Scale::rect(0, 0, 375, barHeight));
    m_backButton->setGeometry(Scale::rect(8, 20, 60, 44));
    m_titleLabel->setGeometry(Scale::rect(80, 20, 215, 44));
    m_saveButton->setGeometry(Scale::rect(307, 20, 60, 44));
    for (QWidget *widget : {static_cast<QWidget *>(m_backButton), static_cast<QWidget *>(m_saveButton)})
        widget->setFont(Scale::font(16));
    m_titleLabel->setFont(Scale::font(17, true));
    // The field starts at 70 points, which leaves 6 points below the 64-point bar. Its width is
    // the real widget width, not a scaled design value, so it spans any window size.
    const int top = qRound(Scale::pt(70));
    m_textField->setGeometry(0, top, width(), qRound(Scale::pt(30)));
    m_textField->setFont(Scale::font(15));
}

void EditUserInfoViewController::resizeEvent(QResizeEvent *)
{
    // A resize can arrive before viewDidLoad has created the widgets. Without this guard,
    // placeViews would dereference null pointers.
    if (isViewLoaded())
        placeViews();
}

void EditUserInfoViewController::rightBarButtonItemClick()
{
    m_model->save(m_textField->text());
}
