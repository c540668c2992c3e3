/*
 * Builds the offline map list screen over OfflineMapModel: a city field with search and locate
 * buttons, a link to the download list, and a RowList of MapCell rows. Each model signal drives a
 * screen action. mapsChanged refreshes the list, openCityMap pushes that city's map, and goBack
 * pops the screen. Each row's update and delete clicks call the model with the city id captured
 * when the row was filled.
 */
#include "account/OfflineMapViewController.h"

#include "account/MapCell.h"
#include "model/OfflineCityMap.h"
#include "model/OfflineMapDownloads.h"
#include "platform/ui/ButtonStyle.h"
#include "platform/ui/RowList.h"
#include "platform/ui/Scale.h"
#include "platform/ui/ScreenChrome.h"
#include "platform/ui/Theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using platform::ButtonStyle;
using platform::Scale;
using platform::Theme;

OfflineMapViewController::OfflineMapViewController(OfflineMapModel *model, QWidget *parent)
    : platform::Screen(parent), m_model(model)
{
    bindModel(m_model);
    // mapsChanged may arrive before viewDidLoad, since the model can report changes first;
    // reloadTable ignores it until the table exists.
    connect(m_model, &OfflineMapModel::mapsChanged, this, &OfflineMapViewController::reloadTable);
    connect(m_model, &OfflineMapModel::openCityMap, this,
            [this](int cityId) { pushScreen(OfflineCityMap{.cityId = cityId}); });
    connect(m_model, &OfflineMapModel::goBack, this, &OfflineMapViewController::popScreen);
}

void OfflineMapViewController::viewDidLoad()
{
    buildViews();
    placeViews();
    // The first fill happens here, after buildViews has created the table and placeViews has sized
    // it.
    reloadTable();
}

void OfflineMapViewController::viewWillAppear(bool)
{
    // Attaching also reloads the rows, picking up reports missed while another screen covered this
    // one.
    m_model->attach();
}

void OfflineMapViewController::viewWillDisappear(bool)
{
    m_model->detach();
}

QPushButton *OfflineMapViewController::addButton(const char *objectName, const QString &title)
{
    auto *button = new QPushButton(title, this);
    button->setObjectName(QLatin1String(objectName));
    button->setFont(Scale::font(15, true));
    button->setStyleSheet(ButtonStyle::flat(ButtonStyle::Flat::Blue));
    return button;
}

void OfflineMapViewController::buildViews()
{
    platform::ScreenChrome::paintGround(this, "offlineMapScreen", platform::ScreenChrome::Ground::Sky);

    m_backButton = addButton("backButton", QStringLiteral("返回"));
    m_backButton->setStyleSheet(ButtonStyle::flat(ButtonStyle::Flat::Orange));
    connect(m_backButton, &QPushButton::clicked, m_model, &OfflineMapModel::back);

    m_cityTextView = new QLineEdit(this);
    m_cityTextView->setObjectName("cityTextView");
    m_cityTextView->setFont(Scale::font(16));
    m_cityTextView->setPlaceholderText(QStringLiteral("北京(市)或beijing或bj"));
    m_cityTextView->setStyleSheet(
        QStringLiteral("QLineEdit { background: white; border: 1px solid %1;"
                       " border-radius: 5px; padding: 0 6px; color: %2; }")
            .arg(Theme::css(Theme::Colour::FieldBorder), Theme::css(Theme::Colour::RowText)));
    // Return in the field searches exactly as the "搜索下载" button does.
    connect(m_cityTextView, &QLineEdit::returnPressed, this, &OfflineMapViewController::searchDownload);

    m_searchButton = addButton("searchButton", QStringLiteral("搜索下载"));
    connect(m_searchButton, &QPushButton::clicked, this, &OfflineMapViewController::searchDownload);
    m_locateButton = addButton("locateButton", QStringLiteral("定位下载"));
    // Locating needs no text from the screen, so the button calls the model directly.
    connect(m_locateButton, &QPushButton::clicked, m_model, &OfflineMapModel::locateDownload);
    m_downloadListButton = addButton("downloadListButton", QStringLiteral("下载列表"));
    m_downloadListButton->setStyleSheet(ButtonStyle::flat(ButtonStyle::Flat::Purple));
    connect(m_downloadListButton, &QPushButton::clicked, this, [this] { pushScreen(OfflineMapDownloads()); });

    m_sectionLabel = new QLabel(this);
    m_sectionLabel->setObjectName("sectionLabel");
    m_sectionLabel->setFont(Scale::font(15, true));
    m_sectionLabel->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::css(Theme::Colour::TitleText)));

    m_offlineMapTableView = new platform::RowList(this);
    m_offlineMapTableView->setObjectName("offlineMapTableView");
    m_offlineMapTableView->setStyleSheet(QStringLiteral("QScrollArea { background: %1; border: none; }")
                                             .arg(Theme::css(Theme::Colour::ListGround)));
    m_offlineMapTableView->setRowHeight(MapCell::rowHeight);
    m_offlineMapTableView->setRows<MapCell>([this](MapCell &cell, int index) {
        // The row is read from the model on every fill, so the cell always shows the current list.
        const OfflineMapModel::Row row = m_model->rowAt(index);
        cell.fill(row);
        // The city is captured now: the list may change before a tap.
        disconnect(&cell, &MapCell::updateClicked, nullptr, nullptr);
        disconnect(&cell, &MapCell::deleteClicked, nullptr, nullptr);
        connect(&cell, &MapCell::updateClicked, m_model,
                [this, id = row.cityId] { m_model->updateCity(id); });
        connect(&cell, &MapCell::deleteClicked, m_model,
                [this, id = row.cityId] { m_model->deleteCity(id); });
    });
    // The tapped index goes to the model, which opens a map only for an installed city.
    connect(m_offlineMapTableView, &platform::RowList::rowTapped, m_model, &OfflineMapModel::selectRow);
}

void OfflineMapViewController::placeViews()
{
    // On the 375-wide design grid, everything sits between x 15 and 360. Search covers 15–182 and
    // locate 193–360, with an 11-point gap between them.
    const auto at = [](double x, double y, double w, double h) { return Scale::rect(x, y, w, h); };
    m_backButton->setGeometry(at(15, 24, 64, 34));
    m_downloadListButton->setGeometry(at(276, 24, 84, 34));
    m_cityTextView->setGeometry(at(15, 74, 345, 40));
    m_searchButton->setGeometry(at(15, 124, 167, 40));
    m_locateButton->setGeometry(at(193, 124, 167, 40));
    m_sectionLabel->setGeometry(at(15, 176, 345, 30));
    m_offlineMapTableView->setGeometry(at(15, 210, 345, 440));
}

void OfflineMapViewController::resizeEvent(QResizeEvent *event)
{
    platform::Screen::resizeEvent(event);
    // The table is created last in buildViews, so its pointer shows whether any widget exists yet.
    if (m_offlineMapTableView)
        placeViews();
}

void OfflineMapViewController::reloadTable()
{
    if (!m_offlineMapTableView)
        return;
    m_sectionLabel->setText(m_model->sectionTitle());
    // The section title and the row count come from the same record list, so "(n)" matches the
    // rows shown.
    m_offlineMapTableView->reload(m_model->rowCount());
}

void OfflineMapViewController::searchDownload()
{
    // Clearing focus takes the cursor out of the field before the search runs.
    m_cityTextView->clearFocus();
    m_model->searchDownload(m_cityTextView->text());
}
