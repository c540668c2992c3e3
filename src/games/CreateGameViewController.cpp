/*
 * Builds the game form's screen over its CreateGameModel and wires each widget to it. The
 * constructor hooks the model's signals, viewDidLoad builds the views, reloadData makes the ten
 * rows through the RowList, and placeViews lays everything out in scaled design points. makeCell
 * creates a row's widgets and connects the player's edits to the model, and fillCell writes the
 * model's value back into a row. showMode applies the model's mode to the save button, the step
 * bar and whether fields accept input. The button handlers forward to the model, and the date box
 * reports its choice through doSomething.
 */
#include "games/CreateGameViewController.h"

#include "games/DateTableViewCell.h"
#include "games/GameDetailTableViewCell.h"
#include "games/GameFormRowViews.h"
#include "games/GameStepsView.h"
#include "games/PublicGameTableViewCell.h"
#include "model/TogetherRunHub.h"
#include "platform/ui/ImageButton.h"
#include "platform/ui/RowList.h"
#include "platform/ui/Scale.h"
#include "platform/ui/ScreenChrome.h"
#include "util/CustomAlertView.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using platform::Scale;
using Step = GameWizard::Step;

namespace {

using Row = CreateGameModel::Row;

// Rows whose value the player does not type: the level and the region.
bool isShownOnly(Row row)
{
    return row == Row::Level || row == Row::Region;
}

} // namespace

CreateGameViewController::CreateGameViewController(CreateGameModel *model, QWidget *parent)
    : platform::Screen(parent), m_model(model)
{
    bindModel(m_model);
    // Rows not made yet are filled when they are.
    connect(m_model, &CreateGameModel::valuesChanged, this, [this] {
        // m_tableView is checked on every pass because the model can announce values before
        // viewDidLoad has built the table; in that case nothing is reloaded here, and fillCell
        // fills each row when it is made.
        for (int row = 0; m_tableView && row < CreateGameModel::rowCount; ++row)
            m_tableView->reloadRow(row);
    });
    connect(m_model, &CreateGameModel::valueChanged, this, [this](Row row) {
        if (m_tableView)
            m_tableView->reloadRow(int(row));
    });
    connect(m_model, &CreateGameModel::modeChanged, this, &CreateGameViewController::showMode);
    connect(m_model, &CreateGameModel::openStep, this,
            [this](Step step) { GameStepsView::openStep(this, step, m_model->wizard()); });
    connect(m_model, &CreateGameModel::goBackToHub, this, [this] { popToScreen<TogetherRunHub>(); });
}

void CreateGameViewController::viewDidLoad()
{
    buildViews();
    reloadData();
    placeViews();
}

// Views

void CreateGameViewController::buildViews()
{
    platform::ScreenChrome::paintGround(this, "createGameView", platform::ScreenChrome::Ground::Sky);
    m_backBtn = platform::ScreenChrome::addBackButton(this);
    connect(m_backBtn, &platform::ImageButton::clicked, this, &CreateGameViewController::backButtonClick);
    m_titleLabel = platform::ScreenChrome::addTitle(this, QStringLiteral("创建比赛"));

    m_tableView = new platform::RowList(this);
    m_tableView->setObjectName("tableView");
    m_tableView->setRowHeight(GameFormRowViews::designHeight);
    // makeCell builds a row's widgets and wiring once, and fillCell writes the model's current
    // value into it, so a row built again shows what the model holds rather than what the widget
    // held.
    m_tableView->setRows([this](int row) { return makeCell(Row(row)); },
                         [this](platform::ListRow &cell, int row) { fillCell(cell, Row(row)); });

    m_nextBtn = new platform::ImageButton(this);
    m_nextBtn->setObjectName("nextBtn");
    connect(m_nextBtn, &platform::ImageButton::clicked, this, &CreateGameViewController::createBtnClick);

    m_stepsView = new GameStepsView(this);
    m_stepsView->setObjectName("stepsView");
    connect(m_stepsView, &GameStepsView::stepTapped, this, &CreateGameViewController::buttonsOfButtomClick);
    // This screen is the wizard's form step, so that step is the one highlighted.
    m_stepsView->select(Step::Form);
}

void CreateGameViewController::reloadData()
{
    m_tableView->reload(CreateGameModel::rowCount);
    showMode();
    placeViews();
}

platform::ListRow *CreateGameViewController::makeCell(Row row)
{
    // Each cell is named after its row number, for example Row::Password (3) gives
    // "createGamecell3".
    const QString name = QStringLiteral("createGamecell%1").arg(int(row));
    if (row == Row::Date) {
        auto *cell = new DateTableViewCell;
        cell->setObjectName(name);
        cell->itemLabel()->setText(CreateGameModel::title(row));
        connect(cell->textButton(), &QPushButton::clicked, this, &CreateGameViewController::showDateBtnClick);
        return cell;
    }
    if (row == Row::Public) {
        auto *cell = new PublicGameTableViewCell;
        cell->setObjectName(name);
        cell->itemLabel()->setText(CreateGameModel::title(row));
        cell->yesButton()->setText(CreateGameModel::publicAnswer(true));
        cell->noButton()->setText(CreateGameModel::publicAnswer(false));
        connect(cell->yesButton(), &QPushButton::clicked, this, [this] { m_model->choosePublic(true); });
        connect(cell->noButton(), &QPushButton::clicked, this, [this] { m_model->choosePublic(false); });
        return cell;
    }
    auto *cell = new GameDetailTableViewCell;
    cell->setObjectName(name);
    cell->itemlabel()->setText(CreateGameModel::title(row));
    QLineEdit *field = cell->textfield();
    // The level row is the only one left without a placeholder.
    if (row != Row::Level)
        field->setPlaceholderText(CreateGameModel::placeholder(row));
    // Level and region stay read-only in every mode; showMode later makes every text field
    // read-only in View mode as well.
    field->setReadOnly(isShownOnly(row));
    // The return key only puts the keyboard away.
    connect(field, &QLineEdit::returnPressed, field, &QWidget::clearFocus);
    if (row == Row::Password) {
        // textEdited fires only on the player's own edits, not on setText, so putting the old text
        // back below does not call editPassword again.
        connect(field, &QLineEdit::textEdited, this, [this, field](const QString &text) {
            if (m_model->editPassword(text))
                return;
            // A refused change is undone: the field shows the last text accepted.
            const int cursor = field->cursorPosition();
            field->setText(m_model->value(Row::Password));
            // The cursor is clamped to the restored text; typing a ninth digit at position 9
            // restores eight digits and puts the cursor at 8.
            field->setCursorPosition(qMin(cursor, int(field->text().size())));
        });
    } else if (!isShownOnly(row)) {
        // Every keystroke reaches the model at once, so a rebuilt row loses nothing.
        connect(field, &QLineEdit::textEdited, this,
                [this, row](const QString &text) { m_model->setText(row, text); });
    }
    return cell;
}

void CreateGameViewController::fillCell(platform::ListRow &cell, Row row)
{
    const QString value = m_model->value(row);
    if (auto *date = qobject_cast<DateTableViewCell *>(&cell))
        date->textButton()->setText(value);
    if (auto *choice = qobject_cast<PublicGameTableViewCell *>(&cell)) {
        choice->valueTextField()->setText(value);
        choice->yesButton()->setChecked(m_model->isPublic());
        choice->noButton()->setChecked(!m_model->isPublic());
    }
    // The text is set only when it differs, because QLineEdit::setText moves the cursor to the end
    // and clears undo history, which would disturb a field the player is typing in.
    if (auto *text = qobject_cast<GameDetailTableViewCell *>(&cell);
        text && text->textfield()->text() != value)
        text->textfield()->setText(value);
}

GameDetailTableViewCell *CreateGameViewController::textCell(Row row) const
{
    // Returns null before the table exists and for the date and public rows, whose cells are other
    // types.
    return m_tableView ? qobject_cast<GameDetailTableViewCell *>(m_tableView->row(int(row))) : nullptr;
}

DateTableViewCell *CreateGameViewController::dateCell() const
{
    return m_tableView ? qobject_cast<DateTableViewCell *>(m_tableView->row(int(Row::Date))) : nullptr;
}

PublicGameTableViewCell *CreateGameViewController::publicCell() const
{
    return m_tableView ? qobject_cast<PublicGameTableViewCell *>(m_tableView->row(int(Row::Public)))
                       : nullptr;
}

void CreateGameViewController::showMode()
{
    m_nextBtn->setBackgroundImage(m_model->saveButtonImage());
    m_stepsView->showGameCreated(m_model->wizard()->isCreated());
    const bool editable = m_model->isEditable();
    // The date and public rows give no text cell and are skipped here; they are handled just
    // below.
    for (int row = 0; row < CreateGameModel::rowCount; ++row) {
        if (GameDetailTableViewCell *cell = textCell(Row(row)))
            cell->textfield()->setReadOnly(!editable || isShownOnly(Row(row)));
    }
    if (DateTableViewCell *cell = dateCell())
        cell->textButton()->setEnabled(editable);
    if (PublicGameTableViewCell *cell = publicCell()) {
        cell->yesButton()->setEnabled(editable);
        cell->noButton()->setEnabled(editable);
    }
}

void CreateGameViewController::placeViews()
{
    m_backBtn->setGeometry(Scale::rect(10, 20, 84, 40));
    m_titleLabel->setGeometry(Scale::rect(100, 20, 175, 40));

    const QSize rowSize =
        Scale::rect(0, 0, GameFormRowViews::designWidth, GameFormRowViews::designHeight).size();
    const int tableTop = qRound(Scale::pt(70));
    // The list is as tall as ten rows, capped at the space between its top at 70 and 60 points
    // above 590; at scale 1 that cap is 460 points.
    const int tableHeight = qMin(CreateGameModel::rowCount * rowSize.height(),
                                 qRound(Scale::pt(590)) - tableTop - qRound(Scale::pt(60)));
    m_tableView->setGeometry((width() - rowSize.width()) / 2, tableTop, rowSize.width(), tableHeight);

    m_nextBtn->setGeometry(QRect(0, 0, qRound(Scale::pt(160)), qRound(Scale::pt(44))));
    // QRect::bottom() is one pixel above the rectangle's end, hence the +1 before the 12-point
    // gap.
    m_nextBtn->move((width() - m_nextBtn->width()) / 2,
                    m_tableView->geometry().bottom() + 1 + qRound(Scale::pt(12)));
    m_stepsView->setGeometry(Scale::rect(10, 610, 355, 40));
}

void CreateGameViewController::resizeEvent(QResizeEvent *event)
{
    platform::Screen::resizeEvent(event);
    // A resize can arrive before viewDidLoad has made the views; nothing is placed until the table
    // exists.
    if (m_tableView)
        placeViews();
}

// Actions

void CreateGameViewController::showDateBtnClick()
{
    // The QPointer becomes null once the box is destroyed, so a second tap while it is open does
    // nothing, and none opens in View mode.
    if (!m_model->isEditable() || m_dateBox)
        return;
    m_dateBox = new CustomAlertView(QStringLiteral("请选择比赛时间"), false);
    // The picker opens on the day seven days from now, not on the date already held.
    m_dateBox->datePicker()->setDate(CreateGameModel::datePresetDay(QDateTime::currentDateTime()));
    // This screen is made the box's delegate so that its button taps come back through
    // doSomething.
    m_dateBox->setDelegate(this, this);
    m_dateBox->show();
}

// Only index 1 picks a date; the model joins the day with the current time of day.
void CreateGameViewController::doSomething(CustomAlertView *alertView, int clickedButtonAtIndex)
{
    // "取消" changes nothing.
    if (clickedButtonAtIndex == 1)
        m_model->pickDate(alertView->datePicker()->date());
}

void CreateGameViewController::createBtnClick()
{
    m_model->save();
}

void CreateGameViewController::buttonsOfButtomClick(Step step)
{
    // Tapping the form step keeps it highlighted here; what each step does is left to the model.
    if (step == Step::Form)
        m_stepsView->select(Step::Form);
    m_model->stepTapped(step);
}

void CreateGameViewController::backButtonClick()
{
    m_model->back();
}
