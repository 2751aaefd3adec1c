#pragma once

#include "GalleryScreen.h"
#include "cards/ComponentCColorGroup.h"
#include "cards/ComponentCColorItem.h"
#include "cards/ComponentCPosition.h"
#include "cards/ComponentCSelectorGroup.h"
#include "navigation/ComponentTreeItem.h"

#include <QLabel>
#include <QPushButton>

#include <memory>

class ComponentCColorCustom;
class ComponentCSelector;
class ComponentCardFile;
class ComponentCardHeader;
class ComponentCardPDFTool;
class ComponentCardStamp;
class ComponentCardWatermark;
class ComponentFloatingToolbar;
class ComponentListBasicItem;
class ComponentListBasicItemProperty;
class ComponentSideBarItem;
class ComponentSideBarItemProperty;
class ComponentSidebarPageTurner;
class InputBox;

// The list row, changed in place, and the floating toolbar shown beside its button.
class ListVC : public GalleryScreen {
    Q_OBJECT
public:
    explicit ListVC(QWidget* parent = nullptr);
    ~ListVC() override;

    ComponentListBasicItem* listBasicItem = nullptr;
    QCheckBox* showSortBtn = nullptr;
    QCheckBox* showLefticon = nullptr;
    QCheckBox* showRightIconBtn = nullptr;
    QCheckBox* disableBtn = nullptr;
    QWidget* floatingToolbarShowBtn = nullptr;
    std::shared_ptr<ComponentListBasicItemProperty> basicProperty;
    ComponentFloatingToolbar* floatingToolbar = nullptr;

    void reloadComponent() override;
    void showFloatingToolbar();

protected:
    void viewDidLoad() override;
};

// The PDF tool, file, watermark, header and stamp cards.
class CardVC : public GalleryScreen {
    Q_OBJECT
public:
    explicit CardVC(QWidget* parent = nullptr);

    ComponentCardPDFTool* cardPDFTool = nullptr;
    QCheckBox* pdftoolCollaspseBtn = nullptr;
    ComponentCardFile* cardFile = nullptr;
    QCheckBox* fileFolderBtn = nullptr;
    ComponentCardWatermark* cardWatermark = nullptr;
    ComponentCardHeader* cardHeaderFooter = nullptr;
    // The header card's items, cells (0,0) (0,1) (1,0) (1,1) (0,2) (1,2) in this order.
    QList<QCheckBox*> positionBtns;
    ComponentCardStamp* cardStamp = nullptr;

    void reloadComponent() override;

protected:
    void viewDidLoad() override;
};

// The icon selector, the colour swatches and the position grid, with what was chosen in them.
class ControllerVC : public GalleryScreen, public ComponentCColorDelegate, public ComponentCPositionDelegate {
    Q_OBJECT
public:
    explicit ControllerVC(QWidget* parent = nullptr);

    ComponentCSelector* cSelectorItem = nullptr;
    ComponentCSelectorGroup* cSelectorGroup = nullptr;
    QComboBox* sizeBox = nullptr;
    QCheckBox* showLabelBtn = nullptr;
    ComponentCColorItem* cColorItem = nullptr;
    QComboBox* colorItemBox = nullptr;
    InputBox* choosedColorBox = nullptr;
    ComponentCColorCustom* cCustomColorItem = nullptr;
    // Four random swatches and a custom one, coloured anew on every rebuild.
    ComponentCColorGroup* cColorGroup = nullptr;
    ComponentCPosition* cPositionItem = nullptr;
    QCheckBox* positionDashBtn = nullptr;
    QLineEdit* positionRowField = nullptr;
    QLineEdit* positionColumnField = nullptr;
    QLabel* positionResultLabel = nullptr;

    void reloadComponent() override;
    void componentCColorDidChooseColor(QWidget* sender, const std::optional<QColor>& color) override;
    void componentCPositionDidChoose(ComponentCPosition* view, int row, int column) override;

protected:
    void viewDidLoad() override;
};

// The five sidebar items, one of them pressed, and the sidebar page turner.
class SidebarDemoVC : public GalleryScreen {
    Q_OBJECT
public:
    explicit SidebarDemoVC(QWidget* parent = nullptr);

    // Search, thumbnails, outline, bookmark, annotation.
    QList<ComponentSideBarItem*> items;
    QList<std::shared_ptr<ComponentSideBarItemProperty>> records;
    ComponentSidebarPageTurner* pageTurnerView = nullptr;
    QCheckBox* firstPageBtn = nullptr;
    QCheckBox* lastPageBtn = nullptr;
    QCheckBox* previousBtn = nullptr;
    QCheckBox* nextBtn = nullptr;
    // The pressed item: 1 search to 5 annotation.
    int sideBarType = 1;

    void reloadSidebarItems();
    void reloadPageTurner();
    void sidebarItemClicked(ComponentSideBarItem* sender);
    void reloadComponent() override
    {
        reloadSidebarItems();
        reloadPageTurner();
    }

protected:
    void viewDidLoad() override;
};

// The tree row at each level, collapsed or not, editable or not.
// The application's settings window as the gallery reaches it. The application installs the one
// that shows its window; with none installed the tree screen's settings button is disabled.
class GallerySettingsWindow {
public:
    virtual ~GallerySettingsWindow() = default;
    virtual void showWindow() = 0;
    static GallerySettingsWindow* shared();
    // Not owned; the caller keeps it alive while galleries are open.
    static void setShared(GallerySettingsWindow* window);
};

class TreeVC : public GalleryScreen, public ComponentTreeItemDelegate {
    Q_OBJECT
public:
    explicit TreeVC(QWidget* parent = nullptr);

    ComponentTreeItem* treeItem = nullptr;
    QComboBox* levelIndexBox = nullptr;
    QCheckBox* collapseBtn = nullptr;
    QCheckBox* showCollapseBtn = nullptr;
    QCheckBox* disableBtn = nullptr;
    QCheckBox* editableBtn = nullptr;
    QCheckBox* iconBtn = nullptr;
    QPushButton* settingsBtn = nullptr;
    // Taken when the screen is made.
    GallerySettingsWindow* settingsWC = nullptr;

    void reloadComponent() override;
    void settingsButtonAction();
    void componentTreeItemDidCollapseStateChanged(ComponentTreeItem* item) override;
    void componentTreeItemInfoDidChanged(ComponentTreeItem* item) override;

protected:
    void viewDidLoad() override;
};

// The grid's place for its counts: 31 points a cell and 1 for the last line. Counts are held
// to what keeps that in the integer range.
QSize galleryPositionPlace(int rows, int columns);
// The selector group's place: the first record's width for each record and its height, with a
// point of frame on every side.
QSize gallerySelectorGroupPlace(const ComponentCSelectorGroup::Records& records);
