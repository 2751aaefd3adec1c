#pragma once

#include "GalleryScreen.h"

#include <QList>

#include <memory>

class ComponentDivider;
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
