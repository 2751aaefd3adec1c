/*
 * Builds gallery screens for list items, cards, selectors with colours and positions, the sidebar,
 * and the tree item. Most rebuilds make new records from the switches and hand them over with
 * setProperties, while the list and sidebar items change existing records and call reloadData.
 * Where a card's height depends on its state, it is fixed after the record is set. The controller
 * and tree screens also act as delegates, so user actions in a component flow back to a label, a
 * colour box, a switch or standard output. A shared settings window has to be installed before the
 * tree screen is constructed.
 */
#include "LibraryScreens.h"

#include "cards/ComponentCColorCustom.h"
#include "cards/ComponentCPositionProperty.h"
#include "cards/ComponentCSelector.h"
#include "cards/ComponentCSelectorGroup.h"
#include "cards/ComponentCardFile.h"
#include "cards/ComponentCardHeader.h"
#include "cards/ComponentCardPDFTool.h"
#include "cards/ComponentCardStamp.h"
#include "cards/ComponentCardWatermark.h"
#include "inputs/InputParts.h"
#include "navigation/ComponentFloatingToolbar.h"
#include "navigation/ComponentListBasicItem.h"
#include "navigation/ComponentSideBarItem.h"
#include "navigation/ComponentSidebarPageTurner.h"
#include "theme/ComponentLibrary.h"

#include <QPushButton>
#include <QRandomGenerator>

#include <climits>
#include <cstdio>

namespace {
// Gives nullopt when the library has no image to return, and callers pass that on in their
// records. The name is read as Latin-1.
std::optional<QImage> libraryImage(const char* name) { return ComponentLibrary::shared()->image(QString::fromLatin1(name)); }

QColor randomColor()
{
    QRandomGenerator* random = QRandomGenerator::global();
    // The upper bound of bounded is exclusive, so each channel lies between 0 and 255.
    return QColor(random->bounded(256), random->bounded(256), random->bounded(256));
}

// The largest count for which 31 * count + 1 still fits an int: 69273666 * 31 + 1 is exactly
// INT_MAX.
constexpr int kMaxGridCount = (INT_MAX - 1) / 31;
}  // namespace

// Allows 31 pixels per cell plus one closing pixel, with columns setting the width and rows the
// height. 2 rows and 4 columns give 125 by 63. Clamping first prevents signed overflow, and a
// count of zero or less leaves a single pixel in that direction.
QSize galleryPositionPlace(int rows, int columns)
{
    rows = std::clamp(rows, 0, kMaxGridCount);
    columns = std::clamp(columns, 0, kMaxGridCount);
    return QSize(31 * columns + 1, 31 * rows + 1);
}

// The first record's width serves as the side of every square cell, so the records must share one
// size, and propertyInfo must already be filled in. Four records 44 wide give 4 * 44 + 2 = 178 by
// 46. An empty group keeps just the 2 extra pixels each way, and the early return avoids calling
// front() on an empty list.
QSize gallerySelectorGroupPlace(const ComponentCSelectorGroup::Records& records)
{
    if (records.empty())
        return QSize(2, 2);
    const int side = qRound(records.front()->propertyInfo->viewWidth);
    return QSize(side * int(records.size()) + 2, side + 2);
}

ListVC::ListVC(QWidget* parent)
    : GalleryScreen(parent),
      basicProperty(std::make_shared<ComponentListBasicItemProperty>(ComponentSize::m, ComponentState::normal, QString(),
                                                                     std::nullopt, std::nullopt, false, false)),
      floatingToolbar(new ComponentFloatingToolbar)
{
}

// The toolbar is created without a parent, so Qt's child clean-up can't be relied on to delete it.
// Had it gained this screen as parent in the meantime, deleting it here is still right: a QObject
// leaves its parent's child list when destroyed, so it isn't deleted twice.
ListVC::~ListVC() { delete floatingToolbar; }

void ListVC::viewDidLoad()
{
    listBasicItem = placeOnStage(new ComponentListBasicItem, QPoint(40, 40));
    listBasicItem->setFixedSize(280, 36);
    auto* show = placeOnStage(new QPushButton("Floating toolbar"), QPoint(40, 120));
    floatingToolbarShowBtn = show;
    showSortBtn = addCheck("Sort");
    showLefticon = addCheck("Left icon");
    showRightIconBtn = addCheck("Right icon");
    disableBtn = addCheck("Disabled");
    for (QCheckBox* box : {showSortBtn, showLefticon, showRightIconBtn, disableBtn})
        connect(box, &QCheckBox::clicked, this, &ListVC::reloadComponent);
    connect(show, &QPushButton::clicked, this, &ListVC::showFloatingToolbar);
    // The item needs a record before the first reloadComponent, which changes the record returned
    // by properties() and would otherwise have none to work on.
    listBasicItem->setProperties(basicProperty);
    reloadComponent();
}

// Changes the item's current record instead of building a new one, so fields not assigned here
// keep their values. Nothing shows until reloadData. The icon is fetched once and used for both
// sides.
void ListVC::reloadComponent()
{
    ComponentListBasicItemProperty& p = *listBasicItem->properties();
    p.showSort = isOn(showSortBtn);
    const std::optional<QImage> icon = libraryImage("segmented_active");
    p.leftIcon = isOn(showLefticon) ? icon : std::nullopt;
    p.rightIcon = isOn(showRightIconBtn) ? icon : std::nullopt;
    p.text = QStringLiteral("XXXX XXXX");
    p.isDisable = isOn(disableBtn);
    listBasicItem->reloadData();
}

void ListVC::showFloatingToolbar()
{
    // The size is set before showing. The button stands at (40, 120) on the stage, so the toolbar
    // is asked to appear at (80, 200).
    floatingToolbar->setGeometry(0, 0, 200, 40);
    const QPoint origin = floatingToolbarShowBtn->geometry().topLeft();
    floatingToolbar->showWithPoint(QPointF(origin.x() + 40, origin.y() + 80), this);
}

CardVC::CardVC(QWidget* parent) : GalleryScreen(parent) {}

void CardVC::viewDidLoad()
{
    cardPDFTool = placeOnStage(new ComponentCardPDFTool, QPoint(20, 20));
    cardPDFTool->setFixedWidth(240);
    cardFile = placeOnStage(new ComponentCardFile, QPoint(280, 20));
    cardFile->setFixedWidth(180);
    cardWatermark = placeOnStage(new ComponentCardWatermark, QPoint(20, 260));
    cardWatermark->setFixedSize(180, 160);
    cardHeaderFooter = placeOnStage(new ComponentCardHeader, QPoint(220, 260));
    cardHeaderFooter->setFixedWidth(240);
    cardStamp = placeOnStage(new ComponentCardStamp, QPoint(20, 440));
    cardStamp->setFixedSize(180, 80);
    pdftoolCollaspseBtn = addCheck("PDF tool collapsed");
    fileFolderBtn = addCheck("Folder");
    // The order must match kCells in reloadComponent, as box i stands for cell i: "Header (0,2)"
    // is fifth here and {0, 2} is fifth there.
    for (const char* cell : {"Header (0,0)", "Header (0,1)", "Header (1,0)", "Header (1,1)", "Header (0,2)", "Header (1,2)"})
        positionBtns << addCheck(cell);
    for (QCheckBox* box : positionBtns + QList<QCheckBox*>{pdftoolCollaspseBtn, fileFolderBtn})
        connect(box, &QCheckBox::clicked, this, &CardVC::reloadComponent);
    // setChecked doesn't emit clicked, so this starts with one header text without causing a
    // rebuild; the call below does the first one.
    positionBtns[0]->setChecked(true);
    reloadComponent();
}

void CardVC::reloadComponent()
{
    const std::optional<QImage> fileIcon = libraryImage("ic_propertybar_file_pdf");
    cardPDFTool->setProperties(std::make_shared<ComponentCardPDFToolProperty>(
        isOn(pdftoolCollaspseBtn), ComponentState::normal, gallerySampleImage(), QStringLiteral("Example"),
        QStringLiteral("content content content content content content content content"), false, false, std::nullopt,
        true, std::nullopt));
    // The height is chosen from the record the card now holds, then reloadData lays the parts out
    // again for it. Without that second pass they would keep the layout made for the previous
    // height.
    cardPDFTool->setFixedHeight(cardPDFTool->properties()->collapse ? 60 : 88);
    // The cards lay their parts out for the size they have when they set up.
    cardPDFTool->reloadData();

    const bool folder = isOn(fileFolderBtn);
    cardFile->setProperties(std::make_shared<ComponentCardFileProperty>(folder, ComponentState::normal, fileIcon,
                                                                        QStringLiteral("Sample text"), std::nullopt,
                                                                        std::nullopt));
    // Same order as for the PDF tool: record, height, then a second layout. The watermark and
    // stamp cards need no such pass, since their size was fixed once in viewDidLoad.
    cardFile->setFixedHeight(folder ? 182 : 224);
    cardFile->reloadData();

    cardWatermark->setProperties(std::make_shared<ComponentCardWMProperty>(
        ComponentState::normal, fileIcon, std::nullopt, QStringLiteral("Watermark"), std::nullopt, std::nullopt, true));

    static const int kCells[][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 2}, {1, 2}};
    QList<std::shared_ptr<CardHeaderItemInfo>> items;
    // Each checked box adds one text at its cell in a grid of 2 rows and 3 columns, so the rows in
    // kCells stay within 0 to 1 and the columns within 0 to 2. With no box checked the header gets
    // an empty list.
    for (int i = 0; i < positionBtns.size(); ++i) {
        if (!isOn(positionBtns[i]))
            continue;
        items << std::make_shared<CardHeaderItemInfo>(
            std::make_shared<ComponentCPositionProperty>(2, 3, true, true, kCells[i][0], kCells[i][1]),
            QStringLiteral("Text-Text"));
    }
    cardHeaderFooter->setProperties(
        std::make_shared<ComponentCardHeaderProperty>(ComponentState::normal, QStringLiteral("Header Footer"), items));
    // The header's height comes from its record, so it is read only after setProperties.
    cardHeaderFooter->setFixedHeight(qRound(cardHeaderFooter->properties()->propertyInfo->viewHeight));

    cardStamp->setProperties(std::make_shared<ComponentCardStampProperty>(ComponentState::normal, fileIcon));
}

ControllerVC::ControllerVC(QWidget* parent) : GalleryScreen(parent) {}

void ControllerVC::viewDidLoad()
{
    cSelectorItem = placeOnStage(new ComponentCSelector, QPoint(40, 20));
    cSelectorItem->setFixedSize(56, 56);
    cSelectorGroup = placeOnStage(new ComponentCSelectorGroup, QPoint(110, 20));
    cColorItem = placeOnStage(new ComponentCColorItem, QPoint(40, 110));
    cCustomColorItem = placeOnStage(new ComponentCColorCustom, QPoint(100, 110));
    choosedColorBox = placeOnStage(new InputBox, QPoint(200, 110));
    choosedColorBox->setFixedSize(32, 32);
    choosedColorBox->fillColor = ComponentPropertyInfo::clearColor();
    choosedColorBox->borderWidth = 1;
    choosedColorBox->borderColor = Qt::gray;
    cColorGroup = placeOnStage(new ComponentCColorGroup, QPoint(250, 110));
    // The row's own width rule spaces four 32-point swatches and the custom one.
    cColorGroup->setFixedSize(4 * 40 + ComponentCColorGroup::kCustomWidth, 32);
    cPositionItem = placeOnStage(new ComponentCPosition, QPoint(40, 180));
    positionResultLabel = placeOnStage(new QLabel, QPoint(300, 180));
    positionResultLabel->setMinimumWidth(180);
    sizeBox = addCombo("Size", {"M", "S"});
    showLabelBtn = addCheck("Label");
    colorItemBox = addCombo("Swatch kind", {"colour", "no colour", "panel"});
    positionDashBtn = addCheck("Dashed grid");
    positionRowField = addField("Rows", QStringLiteral("3"));
    positionColumnField = addField("Columns", QStringLiteral("3"));
    auto* reset = placeOnStage(new QPushButton("Reset"), QPoint(300, 20));
    sizeBox->setCurrentIndex(0);
    colorItemBox->setCurrentIndex(0);
    for (QComboBox* box : {sizeBox, colorItemBox})
        connect(box, &QComboBox::activated, this, &ControllerVC::reloadComponent);
    for (QCheckBox* box : {showLabelBtn, positionDashBtn})
        connect(box, &QCheckBox::clicked, this, &ControllerVC::reloadComponent);
    // Reset leaves the switches as they are. It only rebuilds, which replaces the records and
    // draws new random swatch colours; the chosen colour box and the position label keep their
    // last result.
    connect(reset, &QPushButton::clicked, this, &ControllerVC::reloadComponent);
    for (QLineEdit* field : {positionRowField, positionColumnField}) {
        // Row and column counts apply when editing ends, not on each keystroke, so a half-typed
        // number doesn't resize the grid.
        connect(field, &QLineEdit::editingFinished, this, [this] {
            printHandler("textFieldDidEndEditingNotification");
            reloadComponent();
        });
    }
    reloadComponent();
}

void ControllerVC::reloadComponent()
{
    const ComponentSize size = smallOrMedium(sizeBox->currentIndex());
    const std::optional<QString> text = isOn(showLabelBtn) ? std::optional(QStringLiteral("Label")) : std::nullopt;
    // Returns a new record per call, so the single selector and the four in the group have equal
    // settings but don't share one record's state.
    const auto selector = [&] {
        return std::make_shared<ComponentCSelectorProperty>(size, ComponentState::normal, true, text, std::nullopt,
                                                            std::nullopt, QString());
    };
    cSelectorItem->setProperties(selector());
    ComponentCSelectorGroup::Records group;
    for (int i = 0; i < 4; ++i)
        group.push_back(selector());
    cSelectorGroup->updateItemProperty(group);
    // Uses the records just handed to the group, so a change of size choice also changes the
    // group's area.
    cSelectorGroup->setFixedSize(gallerySelectorGroupPlace(group));

    ComponentColorType kind = ComponentColorType::color;
    // Index 0 and no choice both keep the plain colour kind. The result applies to the two single
    // swatches only; the group's are created as colours regardless.
    switch (colorItemBox->currentIndex()) {
    case 1: kind = ComponentColorType::none; break;
    case 2: kind = ComponentColorType::panel; break;
    default: break;
    }
    cColorItem->setProperties(std::make_shared<ComponentCColorProperty>(kind, ComponentState::normal, false,
                                                                        QColor(Qt::red), true, true));
    // Routes the swatch's choice to componentCColorDidChooseColor below. The custom item and the
    // colour group report to the same method, so the box shows whichever was used last.
    cColorItem->delegate = this;
    const auto& swatch = *cColorItem->properties()->propertyInfo;
    fixSize(cColorItem, swatch.viewWidth, swatch.viewHeight);
    cCustomColorItem->setProperties(std::make_shared<ComponentCColorProperty>(kind, ComponentState::normal, true,
                                                                              QColor(Qt::yellow), true, true));
    cCustomColorItem->delegate = this;
    const auto& custom = *cCustomColorItem->properties()->propertyInfo;
    fixSize(cCustomColorItem, custom.viewWidth, custom.viewHeight);

    cColorGroup->delegate = this;
    const auto randomSwatch = [](bool custom) {
        return std::make_shared<ComponentCColorProperty>(ComponentColorType::color, ComponentState::normal, custom,
                                                         randomColor(), true, true);
    };
    ComponentCColorGroup::Records swatches;
    // Four ordinary swatches and one custom one, matching the four places plus custom width
    // reserved in viewDidLoad.
    for (int i = 0; i < 4; ++i)
        swatches.push_back(randomSwatch(false));
    cColorGroup->setUpWithColorPropertys(swatches, randomSwatch(true));

    cPositionItem->delegate = this;
    // toInt returns 0 for text that isn't a number or doesn't fit an int, so such input leads to
    // an empty grid. The initial 3 and 3 give a 94 by 94 place.
    const int rows = positionRowField->text().trimmed().toInt();
    const int columns = positionColumnField->text().trimmed().toInt();
    cPositionItem->setFixedSize(galleryPositionPlace(rows, columns));
    // The last two arguments are the row and column of a cell, as in the card header. Cells count
    // from 0, so -1 and -1 name none and a rebuild drops an earlier choice.
    cPositionItem->setProperties(
        std::make_shared<ComponentCPositionProperty>(rows, columns, isOn(positionDashBtn), false, -1, -1));
}

void ControllerVC::componentCColorDidChooseColor(QWidget*, const std::optional<QColor>& color)
{
    // No colour shows as clear. The fill is a plain field, so update() is needed to get the box
    // repainted.
    choosedColorBox->fillColor = color.value_or(ComponentPropertyInfo::clearColor());
    choosedColorBox->update();
}

void ControllerVC::componentCPositionDidChoose(ComponentCPosition*, int row, int column)
{
    // The literal contains Chinese text, so it is decoded as UTF-8. Row and column are shown as
    // received, without an offset: 2 and 3 replace %1 and %2 in that order.
    positionResultLabel->setText(QString::fromUtf8("当前选中了%1行%2列").arg(row).arg(column));
}

SidebarDemoVC::SidebarDemoVC(QWidget* parent) : GalleryScreen(parent)
{
    // The records are made in the constructor, so they exist before the view is built. Their order
    // fixes the numbering used by sideBarType, where the first image is 1.
    for (const char* image : {"Sidebar_search", "Sidebar_thumbnails", "Sidebar_outline", "Sidebar_bookmark", "Sidebar_annotation"})
        records << std::make_shared<ComponentSideBarItemProperty>(ComponentState::normal, libraryImage(image));
}

void SidebarDemoVC::viewDidLoad()
{
    // Items are 36 high and 44 apart, leaving gaps of 8; the fifth starts at y = 216. Items and
    // records are filled in the same order, so one index serves for both.
    for (int i = 0; i < records.size(); ++i) {
        auto* item = placeOnStage(new ComponentSideBarItem, QPoint(40, 40 + 44 * i));
        item->setFixedSize(36, 36);
        item->setProperties(records[i]);
        item->setTarget(this, [this](ComponentSideBarItem* sender) { sidebarItemClicked(sender); });
        items << item;
    }
    pageTurnerView = placeOnStage(new ComponentSidebarPageTurner, QPoint(120, 40));
    pageTurnerView->setFixedSize(200, 120);
    firstPageBtn = addCheck("First page");
    lastPageBtn = addCheck("Last page");
    previousBtn = addCheck("Previous");
    nextBtn = addCheck("Next");
    for (QCheckBox* box : {firstPageBtn, lastPageBtn, previousBtn, nextBtn})
        connect(box, &QCheckBox::clicked, this, &SidebarDemoVC::reloadComponent);
    reloadSidebarItems();
    reloadPageTurner();
}

// Returns every record to normal before pressing one, so at most one item looks pressed.
// sideBarType counts from 1: 2 presses records[1], while 0 or a number past the end presses none.
// The items are redrawn only after all states are settled.
void SidebarDemoVC::reloadSidebarItems()
{
    for (const auto& record : records)
        record->state = ComponentState::normal;
    if (sideBarType >= 1 && sideBarType <= records.size())
        records[sideBarType - 1]->state = ComponentState::pressed;
    for (ComponentSideBarItem* item : items)
        item->reloadData();
}

void SidebarDemoVC::reloadPageTurner()
{
    // The four flags start as false and are then set from the switches, so a new record carries
    // nothing over from the previous one.
    auto turner = std::make_shared<ComponentSidebarPageTurnerProperty>(1, 200, false, false, false, false);
    turner->firstPage_show = isOn(firstPageBtn);
    turner->lastPage_show = isOn(lastPageBtn);
    turner->previous_show = isOn(previousBtn);
    turner->next_show = isOn(nextBtn);
    pageTurnerView->setProperties(turner);
}

void SidebarDemoVC::sidebarItemClicked(ComponentSideBarItem* sender)
{
    // The item's place in the list plus one becomes the selection, so the third item gives 3. A
    // sender that isn't in the list leaves the selection unchanged.
    if (const qsizetype index = items.indexOf(sender); index >= 0)
        sideBarType = int(index) + 1;
    reloadSidebarItems();
}

namespace {
// Null until setShared is called. The pointer is only stored and nothing here deletes the window,
// so its owner must keep it alive while screens may use it.
GallerySettingsWindow* installedSettingsWindow = nullptr;
}

GallerySettingsWindow* GallerySettingsWindow::shared() { return installedSettingsWindow; }

void GallerySettingsWindow::setShared(GallerySettingsWindow* window) { installedSettingsWindow = window; }

// The window is looked up once, at construction. Installing one later doesn't reach a tree screen
// that already exists, and its settings button stays disabled.
TreeVC::TreeVC(QWidget* parent) : GalleryScreen(parent), settingsWC(GallerySettingsWindow::shared()) {}

void TreeVC::viewDidLoad()
{
    treeItem = placeOnStage(new ComponentTreeItem, QPoint(40, 40));
    treeItem->setFixedSize(300, 32);
    levelIndexBox = addCombo("Level", {"1", "2", "3", "4", "5"});
    collapseBtn = addCheck("Collapsed");
    showCollapseBtn = addCheck("Collapse arrow");
    disableBtn = addCheck("Disabled");
    editableBtn = addCheck("Editable");
    iconBtn = addCheck("Icon");
    settingsBtn = placeOnStage(new QPushButton("Settings"), QPoint(40, 100));
    settingsBtn->setEnabled(settingsWC != nullptr);
    connect(settingsBtn, &QPushButton::clicked, this, &TreeVC::settingsButtonAction);
    levelIndexBox->setCurrentIndex(0);
    treeItem->componentDelegate = this;
    connect(levelIndexBox, &QComboBox::activated, this, &TreeVC::reloadComponent);
    for (QCheckBox* box : {collapseBtn, showCollapseBtn, disableBtn, editableBtn, iconBtn})
        connect(box, &QCheckBox::clicked, this, &TreeVC::reloadComponent);
    reloadComponent();
}

void TreeVC::reloadComponent()
{
    // Levels count from 1, so box index 0 passes level 1 and index 4 passes level 5. Text edited
    // in the item is lost on a rebuild, since each new record starts with "Text" again.
    treeItem->setProperties(std::make_shared<ComponentTreeItemProperty>(
        levelIndexBox->currentIndex() + 1, ComponentState::normal, isOn(collapseBtn),
        isOn(iconBtn) ? gallerySampleImage() : std::nullopt, QString(), isOn(showCollapseBtn), QStringLiteral("Text"),
        isOn(disableBtn), isOn(editableBtn)));
}

void TreeVC::settingsButtonAction()
{
    if (settingsWC)
        settingsWC->showWindow();
}

void TreeVC::componentTreeItemDidCollapseStateChanged(ComponentTreeItem* item)
{
    // Brings the switch into line with a collapse made in the item itself. setChecked doesn't emit
    // clicked, so this doesn't start a rebuild that would replace the item's record during its own
    // callback.
    collapseBtn->setChecked(item->properties()->collapse);
}

void TreeVC::componentTreeItemInfoDidChanged(ComponentTreeItem* item)
{
    // Prints the item's text as its record now holds it; the flush makes the line appear at once
    // even when output goes to a pipe or file.
    std::fprintf(stdout, "%s\n", qPrintable(item->properties()->text));
    std::fflush(stdout);
}
