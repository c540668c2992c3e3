/*
 * Builds and lays out another player's card over a FriendInformationModel. The constructor
 * connects the model's signals. viewDidLoad builds every widget, places it and sets the add
 * button's visibility, and each viewWillAppear fills the level, character rows, achievements and
 * best score from the model's figures. Every position comes from the widget's current size through
 * Scale's px and ptH, so placeViews runs again on each resize once the widgets exist. placeColumn
 * and showFigures both end by rebuilding the best-score row, because that row depends on the first
 * block's geometry and on the figures.
 */
#include "friends/FriendInformationViewController.h"

#include "friends/CustomProgressView.h"
#include "platform/http/ImageLoader.h"
#include "platform/ui/ImageButton.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Scale.h"
#include "platform/ui/Theme.h"

#include <QLabel>
#include <QScrollArea>
#include <QScroller>

using platform::ImageButton;
using platform::ImageLibrary;
using platform::ImageView;
using platform::Scale;
using platform::Theme;
using Colour = platform::Theme::Colour;

namespace {

const QString white = QStringLiteral("white");

// Rounds the scaled height to whole pixels so it can be used in integer geometry.
int ptH(double designPoints)
{
    return qRound(Scale::ptH(designPoints));
}

ImageView *addImage(QWidget *parent, const QString &name)
{
    // The image belongs to `parent` through Qt's parent ownership.
    return new ImageView(ImageLibrary::named(name), parent);
}

} // namespace

FriendInformationViewController::FriendInformationViewController(FriendInformationModel *model,
                                                                 QWidget *parent)
    : platform::Screen(parent), m_model(model)
{
    bindModel(m_model);
    connect(m_model, &FriendInformationModel::addButtonChanged, this,
            &FriendInformationViewController::showAddButton);
    // Back goes to the root screen, the main menu.
    connect(m_model, &FriendInformationModel::goBackToMenu, this, [this] { popToRootScreen(); });
}

void FriendInformationViewController::viewDidLoad()
{
    buildViews();
    placeViews();
    // Runs after buildViews; before that, showAddButton's null check makes the model's signal a
    // no-op.
    showAddButton();
}

void FriendInformationViewController::viewWillAppear(bool animated)
{
    platform::Screen::viewWillAppear(animated);
    showFigures();
}

QLabel *FriendInformationViewController::addLabel(QWidget *parent, const char *name, int pixelSize,
                                                  const QString &colour)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(Scale::font(pixelSize));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour));
    return label;
}

void FriendInformationViewController::buildViews()
{
    m_background = addImage(this, QStringLiteral("bgshare.png"));
    m_panel = addImage(this, QStringLiteral("设置界面_21.png"));
    m_headerStrip = addImage(this, QStringLiteral("图标几个_19.png"));
    m_headFrame = addImage(this, QStringLiteral("个人中心2_55.png"));
    m_headView = new ImageView(this);
    m_headView->setObjectName("headButton");
    platform::ImageLoader::setImage(m_headView, m_model->card().headImgURL,
                                    ImageLibrary::named("defailHead.png"));
    m_sexIcon = addImage(this, m_model->sexImage());
    m_sexIcon->setObjectName("sexIcon");

    m_nickNameLabel = addLabel(this, "nickNameLabel", 17, Theme::css(Colour::FriendNameText));
    m_nickNameLabel->setText(m_model->card().nickName);
    m_levelBar = new CustomProgressView(this);
    m_levelBar->setObjectName("levelBar");
    // This value holds only until showFigures sets the real level when the card appears.
    m_levelBar->setValue(0.4f);
    m_levelLabel = addLabel(this, "levelLabel", 17, Theme::css(Colour::FriendNameText));

    m_addFriendButton = new ImageButton(this);
    m_addFriendButton->setObjectName("addFriendButton");
    m_addFriendButton->setBackgroundImage(QStringLiteral("make_friend_btn.png"));
    connect(m_addFriendButton, &ImageButton::clicked, this,
            &FriendInformationViewController::addFriendBtnClick);

    buildColumn();

    m_backButton = new ImageButton(this);
    m_backButton->setObjectName("backButton");
    m_backButton->setBackgroundImage(QStringLiteral("设置界面_28.png"));
    connect(m_backButton, &ImageButton::clicked, this, &FriendInformationViewController::backBtnClick);
}

FriendInformationViewController::Block FriendInformationViewController::addBlock(const QString &ground,
                                                                                 const QString &title)
{
    // The title is filled in next because its parent is the title picture, which is created inside
    // these same braces.
    Block block{addImage(m_content, ground), addImage(m_content, QStringLiteral("个人中心2_03.png")),
                addImage(m_content, QStringLiteral("图标几个_30.png")), nullptr};
    // Parented to the title picture so it moves with it; placeColumn sizes it to the picture's
    // rect.
    block.title = addLabel(block.titleImage, "", 15, white);
    block.title->setAlignment(Qt::AlignCenter);
    block.title->setText(title);
    return block;
}

void FriendInformationViewController::buildColumn()
{
    m_scrollView = new QScrollArea(this);
    m_scrollView->setObjectName("scrollView");
    m_scrollView->setFrameShape(QFrame::NoFrame);
    // Scrolled like a phone's: dragged with the finger or the mouse, without a bar over the achievements.
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScroller::grabGesture(m_scrollView->viewport(), QScroller::LeftMouseButtonGesture);
    // Clears the background of the scroll area and of the content widget inside its viewport, so
    // the panel image shows through.
    m_scrollView->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: "
                                               "transparent; }"));
    // Created without a parent; setWidget at the end of this method hands it to the scroll area,
    // and placeColumn gives it its size.
    m_content = new QWidget;
    m_line = addImage(m_content, QStringLiteral("图标几个_23.png"));
    m_blocks = {addBlock(QStringLiteral("底图_03.png"), QStringLiteral("历史最高分数")),
                addBlock(QStringLiteral("底图1_03.png"), QStringLiteral("角色信息")),
                addBlock(QStringLiteral("底图1_06.png"), QStringLiteral("个人成就"))};

    m_characterView = new ImageView(m_content);
    m_characterView->setObjectName("characterView");
    m_characterView->setContentMode(ImageView::ContentMode::AspectFit);
    // These starting bar values last until showFigures sets each row's real value.
    const float startValues[] = {0.4f, 0.5f, 0.8f};
    for (int row = 0; row < 3; ++row) {
        RoleRow roleRow{addImage(m_content, QStringLiteral("roleinfo_0%1.png").arg(row + 1)),
                        addLabel(m_content, "", 12, Theme::css(Colour::FriendFigureText)),
                        new CustomProgressView(m_content)};
        roleRow.label->setObjectName(QStringLiteral("roleInfoLabel%1").arg(row));
        roleRow.label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        roleRow.bar->setObjectName(QStringLiteral("roleBar%1").arg(row));
        roleRow.bar->setValue(startValues[row]);
        m_roleRows.append(roleRow);
    }
    for (int cell = 0; cell < 9; ++cell) {
        Achievement achievement{addImage(m_content, QStringLiteral("number%1.png").arg(cell + 1)),
                                addImage(m_content, QStringLiteral("图标几个_33.png")), nullptr};
        achievement.label = addLabel(achievement.strip, "", PlayerFigures::figureFontSize, white);
        achievement.label->setObjectName(QStringLiteral("valueLabel%1").arg(cell));
        achievement.label->setAlignment(Qt::AlignCenter);
        // This text lasts until showFigures writes each figure and its font size.
        achievement.label->setText(QStringLiteral("000秒"));
        m_achievements.append(achievement);
    }
    m_scrollView->setWidget(m_content);
}

void FriendInformationViewController::placeViews()
{
    const int width = this->width();
    const int height = this->height();
    // E.g. a 375-wide screen gets a 15 px margin, a 320-wide one 10.
    const int margin = width >= 375 ? 15 : 10;
    m_background->setGeometry(rect());

    const QRect strip(margin, Scale::px(49.3), width - 2 * margin, ptH(76.3));
    m_headerStrip->setGeometry(strip);
    // The panel starts at the strip's vertical centre, so the strip covers the panel's top edge.
    // With the strip at y 49 and 76 high, the centre is (49 + 124) / 2 = 86, and the panel runs
    // from 86 down to ptH(100) above the bottom.
    const int panelTop = strip.center().y();
    m_panel->setGeometry(margin, panelTop, strip.width(), height - ptH(100) - panelTop);

    // A square inset by Scale::px(5) on each side: with px(5) at 5, a 76-high strip gives a 66
    // side.
    const int frameSide = strip.height() - 2 * Scale::px(5);
    const QRect frame(strip.x() + Scale::px(5), strip.y() + Scale::px(5), frameSide, frameSide);
    m_headFrame->setGeometry(frame);
    m_headView->setGeometry(frame.adjusted(2, 2, -2, -2));
    // The sex icon starts at the frame's centre and is half its side, so it covers the frame's
    // lower-right quarter.
    m_sexIcon->setGeometry(frame.center().x(), frame.center().y(), frameSide / 2, frameSide / 2);

    // QRect::right() is the last pixel inside the rect, so +1 reaches its edge, and 3 more leaves
    // a gap; the same +1 appears in every edge calculation below.
    const int textLeft = m_headView->geometry().right() + 1 + 3;
    m_nickNameLabel->setGeometry(textLeft, m_headView->y(), 160, Scale::px(21));
    m_levelBar->setGeometry(textLeft, m_nickNameLabel->geometry().bottom() + 1 + 5, Scale::px(130),
                            Scale::px(12));
    m_levelLabel->setGeometry(textLeft, m_levelBar->geometry().bottom() + 1 + 4, 160, Scale::px(21));
    // A 42 px square, 8 px in from the strip's right end and centred on its height.
    m_addFriendButton->setGeometry(strip.right() + 1 - Scale::px(42) - Scale::px(8),
                                   strip.center().y() - Scale::px(21), Scale::px(42), Scale::px(42));

    const int scrollTop = strip.bottom() + 1;
    // The scroll area fills the space from under the strip down to the panel's bottom.
    m_scrollView->setGeometry(margin, scrollTop, strip.width(), m_panel->geometry().bottom() + 1 - scrollTop);
    placeColumn(strip.width());

    m_backButton->setGeometry(margin, m_panel->geometry().bottom() + 1 + ptH(10), 50, 51);
}

void FriendInformationViewController::placeColumn(int width)
{
    // The content's height is fixed; the part that does not fit in the scroll area is reached by
    // dragging.
    m_content->resize(width, ptH(560));
    const int lineX = Scale::px(20);
    m_line->setGeometry(lineX, 0, 4, m_content->height());
    const int blockLeft = lineX + 4 + Scale::px(12);
    const int blockWidth = width - blockLeft - Scale::px(10);
    const int heights[] = {Scale::px(86), ptH(135), ptH(335)};
    int top = 5;
    for (int index = 0; index < m_blocks.size(); ++index) {
        const Block &block = m_blocks.at(index);
        block.ground->setGeometry(blockLeft, top, blockWidth, heights[index]);
        // The line's middle is lineX + 2, and the 22-wide bullet minus 11 centres it on that line.
        block.bullet->setGeometry(lineX + 2 - Scale::px(11), top, Scale::px(22), Scale::px(43));
        block.titleImage->setGeometry(blockLeft + (blockWidth - Scale::px(165)) / 2, top, Scale::px(165), 22);
        block.title->setGeometry(block.titleImage->rect());
        // Only the first block is followed by a 5 px gap. With px(86) at 86, the first block spans
        // 5 to 91 and the second starts at 96.
        top += heights[index] + (index == 0 ? 5 : 0);
    }

    const QRect character = m_blocks.at(1).ground->geometry();
    // Centred on the block's height and moved down 11, half of the 22-high title picture.
    m_characterView->setGeometry(character.x() + Scale::px(8), character.center().y() - Scale::px(27.5) + 11,
                                 Scale::px(80), Scale::px(55));
    const int iconLeft = m_characterView->geometry().right() + 1 + Scale::px(5);
    for (int row = 0; row < m_roleRows.size(); ++row) {
        const RoleRow &roleRow = m_roleRows.at(row);
        // Rows start 12 px under the 22-high title and step by a 10 px gap plus the 13.4 px icon
        // height.
        const int rowTop = character.y() + 22 + Scale::px(12) + row * (Scale::px(10) + Scale::px(13.4));
        roleRow.icon->setGeometry(iconLeft, rowTop, Scale::px(57), Scale::px(13.4));
        roleRow.label->setGeometry(roleRow.icon->geometry().right() + 1 + 3,
                                   rowTop + Scale::px(6.7) - Scale::px(10.5), Scale::px(35), Scale::px(21));
        const int barLeft = roleRow.label->geometry().right() + 1 + 2;
        // Each bar stretches from its label to 20 px short of the column's width.
        roleRow.bar->setGeometry(barLeft, rowTop + Scale::px(1.7), width - Scale::px(20) - barLeft,
                                 Scale::px(10));
    }

    const QRect achievements = m_blocks.at(2).ground->geometry();
    // Three columns, the first 8 in from the left and the last ending 8 from the right. Example: a
    // block 300 wide with px(68) at 68 gives a step of (300 − 16 − 68) / 2 = 108, so columns sit
    // at 8, 116 and 224, and the last ends at 292.
    const int columnStep = (achievements.width() - 16 - Scale::px(68)) / 2;
    for (int cell = 0; cell < m_achievements.size(); ++cell) {
        const Achievement &achievement = m_achievements.at(cell);
        // cell % 3 picks the column and cell / 3 the row; rows step by the 70-high icon plus 26
        // for the strip under it.
        const int left = achievements.x() + 8 + (cell % 3) * columnStep;
        const int cellTop =
            achievements.y() + 22 + Scale::px(10) + (cell / 3) * (Scale::px(26) + Scale::px(70));
        achievement.icon->setGeometry(left, cellTop, Scale::px(68), Scale::px(70));
        // The 58-wide strip is centred under the 68-wide icon, 1 px below it.
        achievement.strip->setGeometry(left + (Scale::px(68) - Scale::px(58)) / 2,
                                       cellTop + Scale::px(70) + 1, Scale::px(58), Scale::px(19.3));
        achievement.label->setGeometry(achievement.strip->rect());
    }
    // The digit row is centred on the first block, so it must be rebuilt after every layout.
    showBestScore();
}

void FriendInformationViewController::resizeEvent(QResizeEvent *event)
{
    platform::Screen::resizeEvent(event);
    // m_background is still null before viewDidLoad, so resizes that come before the build are
    // skipped.
    if (m_background)
        placeViews();
}

void FriendInformationViewController::showFigures()
{
    const PlayerFigures figures = m_model->figures();
    const PlayerFigures::BarRow level = figures.level();
    m_levelLabel->setText(level.text);
    m_levelBar->setValue(static_cast<float>(level.value));
    m_characterView->setPixmap(ImageLibrary::named(figures.characterImage()));
    const QList<PlayerFigures::BarRow> rows = figures.characterRows();
    // The figures' lists are indexed by this screen's three rows and nine cells, so they must hold
    // at least that many entries.
    for (int row = 0; row < m_roleRows.size(); ++row) {
        m_roleRows.at(row).label->setText(rows.at(row).text);
        m_roleRows.at(row).bar->setValue(static_cast<float>(rows.at(row).value));
    }
    const QList<PlayerFigures::SizedText> achievements = figures.achievements();
    for (int cell = 0; cell < m_achievements.size(); ++cell) {
        QLabel *label = m_achievements.at(cell).label;
        label->setText(achievements.at(cell).text);
        // Each achievement's font size comes with its text from the figures.
        label->setFont(Scale::font(achievements.at(cell).fontSize));
    }
    showBestScore();
}

void FriendInformationViewController::showBestScore()
{
    // Deleting the old row first (nothing happens on the first call, while it is still null) makes
    // each call replace the row rather than add to it.
    delete m_digitRow;
    const QStringList digits = m_model->figures().bestScoreDigits();
    m_digitRow = new QWidget(m_content);
    m_digitRow->setObjectName("digitRow");
    const QRect box = m_blocks.at(0).ground->geometry();
    // Digits step by 26 px, and the row's width is that step times the digit count, so the row
    // stays centred whatever the score's length.
    const int rowWidth = static_cast<int>(digits.size()) * Scale::px(26);
    m_digitRow->setGeometry(box.center().x() - rowWidth / 2,
                            m_blocks.at(0).titleImage->geometry().bottom() + 1 + 5, rowWidth, Scale::px(34));
    for (int index = 0; index < digits.size(); ++index) {
        auto *digit = addImage(m_digitRow, digits.at(index));
        digit->setContentMode(ImageView::ContentMode::AspectFit);
        // Each picture is 34 wide on a 26 px step, so neighbouring pictures overlap by 8 px;
        // AspectFit keeps each digit's proportions.
        digit->setGeometry(index * Scale::px(26), 0, Scale::px(34), m_digitRow->height());
    }
    // A child added after its parent is already showing stays hidden until shown.
    m_digitRow->show();
}

void FriendInformationViewController::showAddButton()
{
    // The model can signal before viewDidLoad has created the button.
    if (m_addFriendButton)
        m_addFriendButton->setVisible(m_model->showsAddButton());
}

void FriendInformationViewController::addFriendBtnClick()
{
    m_model->addFriend();
}

void FriendInformationViewController::backBtnClick()
{
    m_model->back();
}
