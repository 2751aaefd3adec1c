#pragma once

#include "GalleryScreen.h"
#include "menus/ComponentGroup.h"
#include "selects/ComponentDropdown.h"

#include <QList>

#include <memory>

class ComponentDivider;
class ComponentDropdownTool;
class ComponentDropdownToolProperty;
class ComponentMenuItem;
class ComponentMenuitemProperty;
class ComponentDividerProperty;
class ComponentPagination;
class ComponentPaginationItem;
class ComponentSegmented;
class ComponentTabs;
class ComponentTabsItem;

// The segmented control in three sizes with two, three or four segments, the first active.
class SegmentedVC : public GalleryScreen {
    Q_OBJECT
public:
    explicit SegmentedVC(QWidget* parent = nullptr);

    ComponentSegmented* segmented = nullptr;
    QComboBox* sizeBox = nullptr;
    QComboBox* countBox = nullptr;

    void reloadComponent() override;

protected:
    void viewDidLoad() override;
};

// One tab and a bar of three in each tab type, with or without icons.
class TabsVC : public GalleryScreen {
    Q_OBJECT
public:
    explicit TabsVC(QWidget* parent = nullptr);

    ComponentTabsItem* tabsItem = nullptr;
    ComponentTabs* tabsView = nullptr;
    QComboBox* typeBox = nullptr;
    QCheckBox* showIconBtn = nullptr;

    void reloadComponent() override;

protected:
    void viewDidLoad() override;
};

// The five paging buttons and the paging bar.
class PaginationVC : public GalleryScreen {
    Q_OBJECT
public:
    explicit PaginationVC(QWidget* parent = nullptr);

    QList<ComponentPaginationItem*> paginationItems;
    ComponentPagination* pagenationView = nullptr;
    QCheckBox* itemDisableBtn = nullptr;
    QCheckBox* paginationDoubleArrow = nullptr;

    void reloadComponent() override;

protected:
    void viewDidLoad() override;
};

// The divider, horizontal or vertical, solid or dashed. Here a partly checked dash switch
// counts as dashed.
class DividerDemoVC : public GalleryScreen {
    Q_OBJECT
public:
    explicit DividerDemoVC(QWidget* parent = nullptr);

    ComponentDivider* dividerView = nullptr;
    QComboBox* typeComboBox = nullptr;
    QCheckBox* dashButton = nullptr;
    std::shared_ptr<ComponentDividerProperty> properties_Divider;

    void reloadComponent() override;

protected:
    void viewDidLoad() override;
};

// The drop-down button, a menu row, a divider row and the drop-down tool, and the menu group
// the drop-down opens: five rows and a divider, 188 points high.
class DropdownDemoVC : public GalleryScreen, public ComponentDropdownDelegate, public ComponentGroupDelegate {
    Q_OBJECT
public:
    explicit DropdownDemoVC(QWidget* parent = nullptr);

    ComponentDropdown* dropdownView = nullptr;
    ComponentMenuItem* menuitemView = nullptr;
    ComponentMenuItem* seprateMenuItem = nullptr;
    ComponentDropdownTool* dropdownTool = nullptr;
    QPointer<ComponentGroup> groupView;
    QComboBox* typeComboBox = nullptr;
    QComboBox* sizeComboBox = nullptr;
    QCheckBox* disabledButton = nullptr;
    QCheckBox* itemMultiSelBtn = nullptr;
    QCheckBox* itemDisableBtn = nullptr;
    QCheckBox* itemlefticonBtn = nullptr;
    QCheckBox* itemRighticonBtn = nullptr;
    QLineEdit* itemTexttipField = nullptr;
    QCheckBox* toolDisableBtn = nullptr;
    QCheckBox* toolLeftIconBtn = nullptr;
    QCheckBox* toolDropdownBtn = nullptr;
    std::shared_ptr<ComponentDropdownProperty> properties_Dropdown;
    std::shared_ptr<ComponentMenuitemProperty> properties_Menuitem;
    std::shared_ptr<ComponentDropdownToolProperty> dropdownToolProperty;

    void reloadComponent() override;
    void reloadMenuItem();
    void showMenuGroup();
    void resetDropdownStates();

    void componentDropdownDidShowMenuItemWithDropdown(ComponentDropdown*) override { showMenuGroup(); }
    void componentGroupDidSelect(ComponentGroup* group, std::shared_ptr<ComponentMenuitemProperty>) override;
    void componentGroupDidDismiss(ComponentGroup*) override { resetDropdownStates(); }

protected:
    void viewDidLoad() override;
};
