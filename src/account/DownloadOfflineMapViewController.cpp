/*
 * Builds the download list's widgets in viewDidLoad and keeps them in step with
 * DownloadOfflineMapModel: rowsChanged reloads the list with the new count, rowChanged refills one
 * row. Back and "添加" go to the model, the city name as typed, which the model trims. Each cell is
 * filled from rowAt and its ring button wired to toggleDownload for that row's index.
 */
#include "account/DownloadOfflineMapViewController.h"

#include "account/OffLineMapLoadTableViewCell.h"
#include "platform/ui/ButtonStyle.h"
#include "platform/ui/RowList.h"
#include "platform/ui/Scale.h"
#include "platform/ui/ScreenChrome.h"
#include "platform/ui/Theme.h"

#include <QLineEdit>
#include <QPushButton>

using platform::ButtonStyle;
using platform::Scale;
using platform::Theme;

DownloadOfflineMapViewController::DownloadOfflineMapViewController(DownloadOfflineMapModel *model,
                                                                   QWidget *parent)
    : platform::Screen(parent), m_model(model)
{
    bindModel(m_model);
    connect(m_model, &DownloadOfflineMapModel::rowsChanged, this,
            [this] { m_tableView->reload(m_model->rowCount()); });
    connect(m_model, &DownloadOfflineMapModel::rowChanged, this,
            [this](int index) { m_tableView->reloadRow(index); });
    connect(m_model, &DownloadOfflineMapModel::goBack, this, &DownloadOfflineMapViewController::popScreen);
}

void DownloadOfflineMapViewController::viewDidLoad()
{
    platform::ScreenChrome::paintGround(this, "downloadOfflineMapScreen",
                                        platform::ScreenChrome::Ground::Sky);

    m_backButton = new QPushButton(QStringLiteral("返回"), this);
    m_backButton->setObjectName("backButton");
    m_backButton->setStyleSheet(ButtonStyle::flat(ButtonStyle::Flat::Orange));
    connect(m_backButton, &QPushButton::clicked, m_model, &DownloadOfflineMapModel::back);

    m_textField = new QLineEdit(this);
    m_textField->setObjectName("textField");
    m_textField->setFont(Scale::font(16));
    m_textField->setStyleSheet(
        QStringLiteral("QLineEdit { background: white; border: 1px solid %1;"
                       " border-radius: 5px; padding: 0 6px; color: %2; }")
            .arg(Theme::css(Theme::Colour::FieldBorder), Theme::css(Theme::Colour::RowText)));
    // Return only ends the typing; a row is added only by "添加".
    connect(m_textField, &QLineEdit::returnPressed, m_textField, &QWidget::clearFocus);

    m_addButton = new QPushButton(QStringLiteral("添加"), this);
    m_addButton->setObjectName("addButton");
    m_addButton->setStyleSheet(ButtonStyle::flat(ButtonStyle::Flat::Blue));
    connect(m_addButton, &QPushButton::clicked, this, [this] {
        // Focus is dropped first so the typing ends before the new row appears.
        m_textField->clearFocus();
        m_model->addDownload(m_textField->text());
    });

    m_tableView = new platform::RowList(this);
    m_tableView->setObjectName("tableView");
    m_tableView->setStyleSheet(QStringLiteral("QScrollArea { background: %1; border: none; }")
                                   .arg(Theme::css(Theme::Colour::ListGround)));
    m_tableView->setRowHeight(OffLineMapLoadTableViewCell::rowHeight);
    m_tableView->setRows<OffLineMapLoadTableViewCell>([this](OffLineMapLoadTableViewCell &cell, int index) {
        cell.fill(m_model->rowAt(index));
        // Every earlier downloadClicked connection of this cell is dropped before the new one, so
        // however often the cell is filled, one tap toggles once, and for the index it was last
        // filled with.
        disconnect(&cell, &OffLineMapLoadTableViewCell::downloadClicked, nullptr, nullptr);
        // The model is the connection's context, so the connection goes when the model does.
        connect(&cell, &OffLineMapLoadTableViewCell::downloadClicked, m_model,
                [this, index] { m_model->toggleDownload(index); });
    });
    // Placing runs once here; resizeEvent places again only when m_tableView, the last widget
    // built, exists.
    placeViews();
}

void DownloadOfflineMapViewController::placeViews()
{
    m_backButton->setGeometry(Scale::rect(15, 24, 64, 34));
    m_textField->setGeometry(Scale::rect(15, 74, 260, 40));
    m_addButton->setGeometry(Scale::rect(285, 74, 75, 40));
    m_tableView->setGeometry(Scale::rect(15, 130, 345, 520));
}

void DownloadOfflineMapViewController::resizeEvent(QResizeEvent *event)
{
    platform::Screen::resizeEvent(event);
    // Without the check, a resize before viewDidLoad would place widgets not yet created.
    if (m_tableView)
        placeViews();
}
