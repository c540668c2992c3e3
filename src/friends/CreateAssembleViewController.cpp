/*
 * Turns a CreateAssembleModel into widgets. The constructor binds the model and connects its
 * signals; viewDidLoad builds, places and fills the views; from then on render rewrites every
 * value label on each valuesChanged. Row taps go to the model, which answers with openBox, handled
 * by showBox, or with openPlacePicker, handled by pushing the picker. A box's button press comes
 * back through doSomething as a BoxAnswer. The field rows are kept in three lists indexed by Field
 * and filled in Field order by buildViews, so placeViews and render must run after it.
 */
#include "friends/CreateAssembleViewController.h"

#include "platform/ui/ImageButton.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Scale.h"
#include "platform/ui/ScreenChrome.h"
#include "platform/ui/Theme.h"
#include "platform/ui/ViewTag.h"
#include "util/CustomAlertView.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPropertyAnimation>

using platform::ImageButton;
using platform::Scale;
using platform::Theme;
using Field = CreateAssembleModel::Field;

namespace {

// How each field's row is built: its button's name and tag (the tag the model reads; the coordinate's
// button has none) and its label's name.
struct RowLook
{
    const char *button;
    int tag;
    const char *label;
};
// Indexed by Field: the entry order must follow the enum, since buildViews reads rowLooks[index]
// for Field(index). The tags are the ones the model's assembleCreateBtnClick switches on.
const RowLook rowLooks[CreateAssembleModel::fieldCount] = {
    {.button = "nameButton", .tag = 1, .label = "nameLabel"},
    {.button = "timeButton", .tag = 2, .label = "timeLabel"},
    {.button = "getLatAndLngButton", .tag = 0, .label = "coordinateLabel"},
    {.button = "addressButton", .tag = 4, .label = "addressLabel"},
};

// Row layout in design points before Scale: each row is a caption above its button, rowPitch from
// the next row.
constexpr double rowsTop = 100;
constexpr double rowPitch = 84;
constexpr double rowLeft = 30;
constexpr double rowWidth = 315;

} // namespace

CreateAssembleViewController::CreateAssembleViewController(CreateAssembleModel *model, QWidget *parent)
    : platform::Screen(parent), m_model(model)
{
    bindModel(m_model);
    connectModel();
}

void CreateAssembleViewController::connectModel()
{
    connect(m_model, &CreateAssembleModel::valuesChanged, this, &CreateAssembleViewController::render);
    connect(m_model, &CreateAssembleModel::openBox, this, &CreateAssembleViewController::showBox);
    connect(m_model, &CreateAssembleModel::openPlacePicker, this,
            [this](const GatheringPlacePick &pick) { pushScreen(pick); });
    connect(m_model, &CreateAssembleModel::goBack, this, &CreateAssembleViewController::popScreen);
}

void CreateAssembleViewController::viewDidLoad()
{
    // render reads m_labels, which buildViews fills, so these three calls must stay in this order.
    buildViews();
    placeViews();
    render();
}

void CreateAssembleViewController::buildViews()
{
    platform::ScreenChrome::paintGround(this, "createAssembleView", platform::ScreenChrome::Ground::Sky);
    m_backBtn = platform::ScreenChrome::addBackButton(this);
    connect(m_backBtn, &ImageButton::clicked, this, &CreateAssembleViewController::backBtnClick);

    m_titleImageView = new platform::ImageView(platform::ImageLibrary::named("jijie_06.png"), this);
    m_titleImageView->setObjectName("titleImageView");
    m_titleImageView->setContentMode(platform::ImageView::ContentMode::AspectFit);

    for (int index = 0; index < CreateAssembleModel::fieldCount; ++index) {
        const Field field = Field(index);
        const RowLook &look = rowLooks[index];
        auto *caption = new QLabel(CreateAssembleModel::caption(field), this);
        caption->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::css(Theme::Colour::LightText)));
        m_captions.append(caption);

        auto *button = new ImageButton(this);
        button->setObjectName(QLatin1String(look.button));
        button->setBackgroundImage(QStringLiteral("textBgImage.png"));
        button->setAccessibleName(CreateAssembleModel::caption(field));
        // Tag 0 marks the coordinate row, which gets no tag.
        if (look.tag != 0)
            platform::setTag(button, look.tag);
        // The coordinate button calls the model directly; the others pass their row tag through
        // assembleCreateBtnClick, so only tags 1, 2 and 4 reach the model.
        connect(button, &ImageButton::clicked, this, [this, field, tag = look.tag] {
            if (field == Field::Coordinate)
                m_model->getLatAndLng();
            else
                assembleCreateBtnClick(tag);
        });
        m_rowButtons.append(button);

        // The value is drawn on its button; taps go through to the button.
        auto *value = new QLabel(button);
        value->setObjectName(QLatin1String(look.label));
        value->setAttribute(Qt::WA_TransparentForMouseEvents);
        value->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::css(Theme::Colour::DialogText)));
        m_labels.append(value);
    }

    m_createBtn = new ImageButton(this);
    m_createBtn->setObjectName("createAssembleBtn");
    m_createBtn->setBackgroundImage(QStringLiteral("chuangjianbtn.png"));
    m_createBtn->setAccessibleName(QStringLiteral("创建"));
    connect(m_createBtn, &ImageButton::clicked, this, &CreateAssembleViewController::createAssembleBtnClick);
}

void CreateAssembleViewController::placeViews()
{
    m_backBtn->setGeometry(Scale::rect(10, 20, 84, 40));
    m_titleImageView->setGeometry(Scale::rect(140.5, 50, 94, 32));
    for (int index = 0; index < CreateAssembleModel::fieldCount; ++index) {
        // For example, row 2 (the coordinate) has its caption at 268 and its button at 298; the
        // create button lands at 100 + 4 × 84 + 20 = 456.
        const double top = rowsTop + index * rowPitch;
        m_captions[index]->setGeometry(Scale::rect(rowLeft + 4, top, rowWidth - 4, 26));
        m_captions[index]->setFont(Scale::font(17, true));
        m_rowButtons[index]->setGeometry(Scale::rect(rowLeft, top + 30, rowWidth, 40));
        // The value label is a child of its button, so these are button coordinates: 12 points in
        // from each side.
        m_labels[index]->setGeometry(Scale::rect(12, 0, rowWidth - 24, 40));
        m_labels[index]->setFont(Scale::font(15));
    }
    m_createBtn->setGeometry(
        Scale::rect(107.5, rowsTop + CreateAssembleModel::fieldCount * rowPitch + 20, 160, 44));
}

void CreateAssembleViewController::resizeEvent(QResizeEvent *event)
{
    platform::Screen::resizeEvent(event);
    // Resizes can arrive before viewDidLoad; m_createBtn is set last in buildViews, so a null one
    // means the views do not exist yet.
    if (m_createBtn)
        placeViews();
}

void CreateAssembleViewController::render()
{
    for (int index = 0; index < CreateAssembleModel::fieldCount; ++index)
        m_labels[index]->setText(m_model->value(Field(index)));
}

void CreateAssembleViewController::showBox(const CreateAssembleModel::InputBox &box)
{
    auto *view = new CustomAlertView(box.title, box.isText);
    // The box's tag is stored on the view itself so that doSomething can hand it back to the
    // model.
    platform::setTag(view, box.boxTag);
    view->setDelegate(this, this);
    // A text box gets the event filter on its field; otherwise the box is a date box and opens on
    // the given day.
    if (QLineEdit *field = view->textField())
        field->installEventFilter(this);
    else
        view->datePicker()->setDate(box.day);
    // m_customView is a QPointer, so it turns null once the box is destroyed, and eventFilter and
    // customView then see no box.
    m_customView = view;
    view->show();
}

bool CreateAssembleViewController::eventFilter(QObject *watched, QEvent *event)
{
    // The box's text field begins editing: the box moves up, keeping its size.
    if (event->type() == QEvent::FocusIn && m_customView && watched == m_customView->textField()) {
        // The animation is a child of the box and deletes itself when it stops; a new one starts
        // on every focus-in.
        auto *move = new QPropertyAnimation(m_customView, "pos", m_customView);
        move->setEndValue(editingBoxOrigin);
        move->setDuration(editingBoxMoveMs);
        move->start(QAbstractAnimation::DeleteWhenStopped);
    }
    // The event is never consumed here, so the field still receives its focus.
    return platform::Screen::eventFilter(watched, event);
}

// Actions

void CreateAssembleViewController::assembleCreateBtnClick(int senderTag)
{
    m_model->assembleCreateBtnClick(senderTag);
}

void CreateAssembleViewController::doSomething(CustomAlertView *alertView, int clickedButtonAtIndex)
{
    // A text box has no date picker and a date box has no text field; the missing part is sent
    // empty or invalid, and answerBox reads only the part its tag needs.
    m_model->answerBox({.boxTag = platform::tag(alertView),
                        .buttonIndex = clickedButtonAtIndex,
                        .text = alertView->textField() ? alertView->textField()->text() : QString(),
                        .day = alertView->datePicker() ? alertView->datePicker()->date() : QDate()});
}

void CreateAssembleViewController::createAssembleBtnClick()
{
    m_model->createAssembleBtnClick();
}

void CreateAssembleViewController::backBtnClick()
{
    m_model->back();
}

void CreateAssembleViewController::endEditing()
{
    QWidget *editing = QApplication::focusWidget();
    // Only focus inside this screen is cleared; a widget focused elsewhere keeps its focus.
    if (editing && isAncestorOf(editing))
        editing->clearFocus();
}

void CreateAssembleViewController::mousePressEvent(QMouseEvent *event)
{
    // Focus is cleared before the base handler runs, on any press that reaches the screen itself.
    endEditing();
    platform::Screen::mousePressEvent(event);
}
