/*
 * Five gallery screens show the segmented control, the tabs, the paging controls, the divider and
 * the drop-down family. In each, viewDidLoad puts the components on the stage, adds the switches,
 * connects them to the reload methods and then reloads once by hand. A reload reads the switches
 * and hands property objects to the components. The first three screens build those objects anew
 * each time, while the divider and drop-down screens keep theirs as members and change them in
 * place. The reloads use widgets that viewDidLoad makes, so they must not run before it.
 */
#include "SelectionScreens.h"

#include "inputs/ComponentDividerProperty.h"
#include "menus/ComponentMenuItem.h"
#include "menus/ComponentMenuitemProperty.h"
#include "selects/ComponentDropdownTool.h"
#include "theme/ComponentLibrary.h"
#include "navigation/ComponentDivider.h"
#include "navigation/ComponentPagination.h"
#include "navigation/ComponentPaginationItem.h"
#include "navigation/ComponentSegmented.h"
#include "navigation/ComponentTabs.h"
#include "base/ComponentSegmentedProperty.h"

#include <QPushButton>

SegmentedVC::SegmentedVC(QWidget* parent) : GalleryScreen(parent) {}

// QComboBox::activated fires when the user picks an entry, not when code sets one, so the closing
// reloadComponent call is what first fills the control.
void SegmentedVC::viewDidLoad()
{
    segmented = placeOnStage(new ComponentSegmented, QPoint(40, 40));
    segmented->setFixedWidth(320);
    sizeBox = addCombo("Size", {"L", "M", "S"});
    countBox = addCombo("Segments", {"2", "3", "4"});
    for (QComboBox* box : {sizeBox, countBox})
        connect(box, &QComboBox::activated, this, &SegmentedVC::reloadComponent);
    reloadComponent();
}

// Turns the two combo rows into a size, a height and a fresh list of segments. The size cases
// follow the order L, M, S of the Size box: row 0 gives l and 44, row 2 gives s and 24, and row 1
// or no row at all keeps the defaults m and 32.
void SegmentedVC::reloadComponent()
{
    ComponentSize size = ComponentSize::m;
    int height = 32;
    switch (sizeBox->currentIndex()) {
    case 0: size = ComponentSize::l, height = 44; break;
    case 2: size = ComponentSize::s, height = 24; break;
    default: break;
    }
    segmented->setFixedHeight(height);
    const int index = countBox->currentIndex();
    // The row is two less than the segment count, so row 2 gives 4 segments. An index outside 0 to
    // 2, such as -1 for no choice, falls back to 2.
    const int count = index >= 0 && index <= 2 ? index + 2 : 2;
    QList<std::shared_ptr<ComponentSegmentedProperty>> items;
    for (int i = 0; i < count; ++i)
        items << std::make_shared<ComponentSegmentedProperty>(size, i == 0, std::nullopt, std::nullopt,
                                                              QStringLiteral("XX"), std::nullopt);
    segmented->updateItemProperty(items);
}

TabsVC::TabsVC(QWidget* parent) : GalleryScreen(parent) {}

void TabsVC::viewDidLoad()
{
    tabsItem = placeOnStage(new ComponentTabsItem, QPoint(40, 40));
    tabsView = placeOnStage(new ComponentTabs, QPoint(40, 120));
    tabsView->setFixedSize(400, 40);
    typeBox = addCombo("Type", {"shortUnderline", "fullUnderline", "divided"});
    showIconBtn = addCheck("Icon");
    // Setting the index from code does not emit activated, so this triggers no reload of its own.
    typeBox->setCurrentIndex(0);
    connect(typeBox, &QComboBox::activated, this, &TabsVC::reloadComponent);
    connect(showIconBtn, &QCheckBox::clicked, this, &TabsVC::reloadComponent);
    reloadComponent();
}

void TabsVC::reloadComponent()
{
    const int index = typeBox->currentIndex();
    // The combo entries start at the enum value 1, hence the shift: row 0 becomes
    // ComponentTabsType(1) and row 2 becomes ComponentTabsType(3). Keep the entries in the enum's
    // order; with no valid row the type is plain.
    const ComponentTabsType type = index >= 0 && index <= 2 ? ComponentTabsType(index + 1) : ComponentTabsType::plain;
    const bool icon = isOn(showIconBtn);
    tabsItem->setProperties(
        std::make_shared<ComponentTabsProperty>(type, ComponentState::normal, icon, QStringLiteral("Tab Title Item"), QString()));
    // The size is read back from the property the tab holds, so this has to follow setProperties.
    const auto& info = *tabsItem->properties()->propertyInfo;
    fixSize(tabsItem, info.viewWidth, info.viewHeight);
    // The bar gets new property objects apart from the single tab's, with the first of the three
    // pressed to show the chosen look beside two normal ones.
    QList<std::shared_ptr<ComponentTabsProperty>> tabs;
    for (int i = 0; i < 3; ++i)
        tabs << std::make_shared<ComponentTabsProperty>(type, i == 0 ? ComponentState::pressed : ComponentState::normal,
                                                        icon, QStringLiteral("Tab Title"), QString());
    tabsView->updateItemProperty(tabs);
}

PaginationVC::PaginationVC(QWidget* parent) : GalleryScreen(parent) {}

void PaginationVC::viewDidLoad()
{
    // The place in this list decides which button an item becomes, because reloadComponent casts
    // the index to PaginationType. The items sit 40 apart, from x = 40 to x = 200.
    for (int i = 0; i < 5; ++i)
        paginationItems << placeOnStage(new ComponentPaginationItem, QPoint(40 + 40 * i, 40));
    pagenationView = placeOnStage(new ComponentPagination, QPoint(40, 120));
    pagenationView->setFixedSize(420, 32);
    itemDisableBtn = addCheck("Disabled");
    paginationDoubleArrow = addCheck("Double arrows");
    for (QCheckBox* box : {itemDisableBtn, paginationDoubleArrow})
        connect(box, &QCheckBox::clicked, this, &PaginationVC::reloadComponent);
    reloadComponent();
}

// The disabled switch reaches the five single items, and the double-arrow switch reaches the bar.
// Both are applied on each click, whichever box was clicked.
void PaginationVC::reloadComponent()
{
    for (int i = 0; i < paginationItems.size(); ++i) {
        ComponentPaginationItem* item = paginationItems[i];
        item->setProperties(std::make_shared<ComponentPaginationItemProperty>(
            PaginationType(i), ComponentState::normal, isOn(itemDisableBtn), std::nullopt, std::nullopt, std::nullopt));
        const auto& info = *item->properties()->propertyInfo;
        fixSize(item, info.viewWidth, info.viewHeight);
    }
    pagenationView->setProperties(std::make_shared<ComponentPaginationProperty>(isOn(paginationDoubleArrow), 1, 100));
}

// The property is made here rather than in viewDidLoad, so it exists for the screen's whole life
// and keeps the last type when a reload finds no valid row.
DividerDemoVC::DividerDemoVC(QWidget* parent)
    : GalleryScreen(parent), properties_Divider(std::make_shared<ComponentDividerProperty>(dividerType::horizontal, false, 1))
{
}

void DividerDemoVC::viewDidLoad()
{
    dividerView = placeOnStage(new ComponentDivider, QPoint(40, 40));
    dividerView->setFixedSize(100, 1);
    typeComboBox = addCombo("Type", {"horizontal", "vertical"});
    // reloadComponent writes the type's name with setEditText, which has no effect on a combo box
    // that is not editable.
    typeComboBox->setEditable(true);
    dashButton = addCheck("Dashed");
    dashButton->setTristate(true);
    connect(typeComboBox, &QComboBox::activated, this, &DividerDemoVC::reloadComponent);
    connect(dashButton, &QCheckBox::clicked, this, &DividerDemoVC::reloadComponent);
    reloadComponent();
}

// Changes the one shared property in place. The fixed size turns with the type, 100 by 1 for
// horizontal and 1 by 100 for vertical; an index beyond the two cases, which an editable box can
// produce, keeps the former type and size while the dash is still updated.
void DividerDemoVC::reloadComponent()
{
    ComponentDividerProperty& p = *properties_Divider;
    switch (typeComboBox->currentIndex()) {
    case 0:
        typeComboBox->setEditText(QStringLiteral("horizontal"));
        dividerView->setFixedSize(100, 1);
        p.type = dividerType::horizontal;
        break;
    case 1:
        typeComboBox->setEditText(QStringLiteral("vertical"));
        dividerView->setFixedSize(1, 100);
        p.type = dividerType::vertical;
        break;
    default: break;
    }
    p.dash = dashButton->checkState() != Qt::Unchecked;
    // The pointer is the same on each call and only its contents differ, so the divider must be
    // told again after a change.
    dividerView->setProperties(properties_Divider);
}

namespace {
// Each call makes a separate object, so the rows of one menu group do not share a state with each
// other or with the single row on the stage.
std::shared_ptr<ComponentMenuitemProperty> menuRow()
{
    return std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false, ComponentState::normal,
                                                       std::nullopt, std::nullopt, std::nullopt,
                                                       QStringLiteral("menu item"), QString(), QVariant());
}
}  // namespace

DropdownDemoVC::DropdownDemoVC(QWidget* parent)
    : GalleryScreen(parent),
      properties_Dropdown(std::make_shared<ComponentDropdownProperty>(DropdownType::primary, ComponentSize::m,
                                                                      ComponentState::normal, false, false,
                                                                      QStringLiteral("Dropdown"))),
      properties_Menuitem(menuRow()),
      dropdownToolProperty(std::make_shared<ComponentDropdownToolProperty>(
          ComponentState::normal, QStringLiteral("Dropdown Tool"), false, std::nullopt, false, std::nullopt, QString()))
{
}

// Three groups of switches are wired apart: those of the drop-down and the tool call
// reloadComponent, those of the row call reloadMenuItem first, and the key field calls
// reloadMenuItem alone.
void DropdownDemoVC::viewDidLoad()
{
    dropdownView = placeOnStage(new ComponentDropdown, QPoint(20, 20));
    menuitemView = placeOnStage(new ComponentMenuItem, QPoint(20, 100));
    seprateMenuItem = placeOnStage(new ComponentMenuItem, QPoint(20, 150));
    seprateMenuItem->setFixedSize(200, 8);
    dropdownTool = placeOnStage(new ComponentDropdownTool, QPoint(20, 180));
    typeComboBox = addCombo("Type", {"primary", "gray"});
    sizeComboBox = addCombo("Size", {"M", "S", "XS", "2XS", "3XS"});
    disabledButton = addCheck("Disabled");
    itemMultiSelBtn = addCheck("Row multiple choice");
    itemDisableBtn = addCheck("Row disabled");
    itemlefticonBtn = addCheck("Row left icon");
    itemRighticonBtn = addCheck("Row right icon");
    itemTexttipField = addField("Row key");
    toolDisableBtn = addCheck("Tool disabled");
    toolLeftIconBtn = addCheck("Tool icon");
    toolDropdownBtn = addCheck("Tool arrow");
    auto* menu = placeOnStage(new QPushButton("Show menu"), QPoint(20, 240));
    // Through this pointer the drop-down reports that it opened, and the report ends in
    // showMenuGroup, the same method the "Show menu" button calls.
    dropdownView->componentDelegate = this;
    for (QComboBox* box : {typeComboBox, sizeComboBox})
        connect(box, &QComboBox::activated, this, &DropdownDemoVC::reloadComponent);
    for (QCheckBox* box : {disabledButton, toolDisableBtn, toolLeftIconBtn, toolDropdownBtn})
        connect(box, &QCheckBox::clicked, this, &DropdownDemoVC::reloadComponent);
    // reloadComponent does not touch the single menu row, so these boxes need reloadMenuItem as
    // well.
    for (QCheckBox* box : {itemMultiSelBtn, itemDisableBtn, itemlefticonBtn, itemRighticonBtn}) {
        connect(box, &QCheckBox::clicked, this, [this] {
            reloadMenuItem();
            reloadComponent();
        });
    }
    // textEdited follows the user's typing, while editingFinished comes on Return or when the
    // field loses focus. Both read the whole text again, so the second repeats the first
    // harmlessly.
    connect(itemTexttipField, &QLineEdit::textEdited, this, [this] {
        printHandler("textFieldDidChangeNotification");
        reloadMenuItem();
    });
    connect(itemTexttipField, &QLineEdit::editingFinished, this, [this] {
        printHandler("textFieldDidEndEditingNotification");
        reloadMenuItem();
    });
    connect(menu, &QPushButton::clicked, this, &DropdownDemoVC::showMenuGroup);
    // Both reloads are needed for the first display, since neither calls the other.
    reloadComponent();
    reloadMenuItem();
}

// Updates the drop-down, the divider row and the tool from their switches. The two long-lived
// properties keep what is not written here, among it the state that resetDropdownStates sets back.
void DropdownDemoVC::reloadComponent()
{
    ComponentDropdownProperty& p = *properties_Dropdown;
    if (const int type = typeComboBox->currentIndex(); type == 0 || type == 1)
        p.type = DropdownType(type);
    // The order must match the entries of the Size box: row 0 "M" is m and row 3 "2XS" is xxs. A
    // new entry needs a place here and a higher bound in the test below.
    static const ComponentSize kSizes[] = {ComponentSize::m, ComponentSize::s, ComponentSize::xs, ComponentSize::xxs,
                                           ComponentSize::xxxs};
    if (const int size = sizeComboBox->currentIndex(); size >= 0 && size <= 4)
        p.size = kSizes[size];
    p.isDisabled = isOn(disabledButton);
    dropdownView->setProperties(properties_Dropdown);
    const auto& info = *dropdownView->properties()->propertyInfo;
    fixSize(dropdownView, info.viewWidth, info.viewHeight);
    seprateMenuItem->setProperties(ComponentMenuitemProperty::divider());

    ComponentDropdownToolProperty& tool = *dropdownToolProperty;
    tool.isDisabled = isOn(toolDisableBtn);
    // Switching the icon off stores an empty optional, which removes the image a former reload
    // left in the kept property.
    tool.leftIcon = isOn(toolLeftIconBtn) ? gallerySampleImage() : std::nullopt;
    tool.showDropdown = isOn(toolDropdownBtn);
    dropdownTool->setProperties(dropdownToolProperty);
    dropdownTool->setFixedWidth(qRound(dropdownTool->properties()->propertyInfo->viewWidth));
}

// Multiple choice and the icon switches exclude each other. setEnabled greys the two boxes without
// clearing their check marks, so the marks are still there when multiple choice is switched off.
void DropdownDemoVC::reloadMenuItem()
{
    ComponentMenuitemProperty& p = *properties_Menuitem;
    p.multipleSelect = isOn(itemMultiSelBtn);
    p.keyEquivalent = itemTexttipField->text();
    p.isDisabled = isOn(itemDisableBtn);
    itemlefticonBtn->setEnabled(!p.multipleSelect);
    itemRighticonBtn->setEnabled(!p.multipleSelect);
    menuitemView->setProperties(properties_Menuitem);
    const auto& info = *menuitemView->properties()->propertyInfo;
    fixSize(menuitemView, info.viewWidth, info.viewHeight);
}

void DropdownDemoVC::showMenuGroup()
{
    MenuItems rows = {menuRow(), menuRow(), ComponentMenuitemProperty::divider(), menuRow(), menuRow(), menuRow()};
    // groupView is a QPointer and turns null if the group is destroyed, for instance along with
    // its parent. A new group is then made and given its delegate again; otherwise the old one is
    // reused with new rows.
    if (!groupView) {
        groupView = new ComponentGroup(stage());
        groupView->groupDelegate = this;
    }
    // The width follows the drop-down as reloadComponent last sized it, so it is read at each
    // opening and not only when the group is made.
    groupView->setGeometry(310, 0, dropdownView->width(), 188);
    groupView->updateGroupInfo(rows, true);
    groupView->show();
    // Brings the group above the other widgets on the stage, also when it is reused.
    groupView->raise();
}

// Which row was picked does not matter here; the pick closes the group and returns the controls to
// normal, as a dismissal also does.
void DropdownDemoVC::componentGroupDidSelect(ComponentGroup* group, std::shared_ptr<ComponentMenuitemProperty>)
{
    group->hide();
    resetDropdownStates();
}

// Writes only the two state fields, so the type, size, icon and disabled settings chosen with the
// switches stay as they are.
void DropdownDemoVC::resetDropdownStates()
{
    properties_Dropdown->state = ComponentState::normal;
    dropdownToolProperty->state = ComponentState::normal;
    dropdownView->setProperties(properties_Dropdown);
    dropdownTool->setProperties(dropdownToolProperty);
}
