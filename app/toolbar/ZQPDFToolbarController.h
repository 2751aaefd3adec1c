/*
 * Runs one document tab's toolbar as a hub between its controls and the state it shares with the
 * tab. Input arrives through the delegate callbacks and the mouse and menu methods. These write
 * the new mode or view tool to viewManager, or the scale to pdfView, then call the reload methods
 * that bring the controls back in step, and pass the command on to the delegate. toolbarManager
 * holds the item records that clicks are matched against, by pointer or by identifier. A click on
 * a mode tab or a menu entry has no effect until both managers are set.
 */
#pragma once

#include "menus/ComponentGroup.h"
#include "navigation/ComponentTabs.h"
#include "selects/ComponentDropdownTool.h"
#include "selects/ComponentSelectZoom.h"
#include "toolbar/ZQPDFSecToolbarController.h"
#include "toolbar/ZQPDFToolbarManager.h"
#include "toolbar/ZQRedactToolbarController.h"
#include "widgets/base/ZQAppearanceHooks.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class ComponentButton;
class ComponentDivider;
class QFrame;
class QScrollArea;
class TPDFListView;
class ZQPDFToolbarController;

// Held weakly by the main toolbar; every method has the answer of an absent delegate, so an
// unanswered enable question counts as yes.
class ZQPDFToolbarControllerDelegate {
public:
    virtual ~ZQPDFToolbarControllerDelegate() = default;
    // Sent after the view tool has been written to the view manager, both when the user picks one
    // in the drop-down and when a mode tab click puts it back to select.
    virtual void zqPDFToolbarControllerDidViewToolsChanged(ZQPDFToolbarController*) {}
    // A mode tab click sends this as its last step, so the view manager already holds the new tool
    // mode and sub tool mode.
    virtual void zqPDFToolbarControllerDidToolModeChanged(ZQPDFToolbarController*) {}
    virtual bool zqPDFToolbarControllerDidToolbarItemClickedEnable(ZQPDFToolbarController*, const QString& identifier)
    {
        (void)identifier;
        return true;
    }
    virtual void zqPDFToolbarControllerDidToolbarItemClicked(ZQPDFToolbarController*, const QString& identifier)
    {
        (void)identifier;
    }
    // The tab and menu handlers send this while the view manager still reports page edit mode;
    // they clear the flag right after the call returns.
    virtual void zqPDFToolbarControllerDidExitPageEditMode(ZQPDFToolbarController*) {}
    // The object is the one the secondary toolbar reported, passed through unchanged; the same
    // holds for the two editing calls below.
    virtual void zqPDFToolbarControllerDidSelectTextDidBeginEditing(ZQPDFToolbarController*, QObject*) {}
    virtual void zqPDFToolbarControllerDidSelectTextDidChange(ZQPDFToolbarController*, QObject*) {}
    virtual void zqPDFToolbarControllerDidSelectTextDidEndEditing(ZQPDFToolbarController*, QObject*) {}
};

// The main toolbar of one document tab: display and page buttons, the view-tool drop-down and
// the zoom select on the left, the mode tabs in the middle (centred while they fit, else
// scrolled or reached through the more button), the user's right-side items and the properties
// button on the right, and the secondary toolbar of the mode below.
class ZQPDFToolbarController : public QObject,
                               public ComponentTabsDelegate,
                               public ComponentDropdownToolDelegate,
                               public ComponentSelectZoomDelegate,
                               public ComponentGroupDelegate,
                               public ZQPDFSecToolbarControllerDelegate,
                               public ZQRedactToolbarControllerDelegate {
    Q_OBJECT
public:
    // The fixed measures of the layout.
    static constexpr qreal kLeftToolsWidth = 240;
    static constexpr qreal kLeftToolsSpacing = 24;
    static constexpr qreal kRightToolsStart = 4;
    static constexpr qreal kItemSize = 28;
    static constexpr qreal kItemSpacing = 12;
    static constexpr qreal kMoreButtonOffset = 44;
    static constexpr qreal kMainRowHeight = 40;
    // Only the presence of this settings key counts, not its value: once it is stored, leaving
    // redaction no longer asks.
    static inline const QString kExitRedactAlertKey = QStringLiteral("kExitRedactAlert");

    ZQPDFToolbarController();
    ~ZQPDFToolbarController() override;

    // Null once the widget has been destroyed, because the pointer behind it is weak.
    QWidget* view() const { return m_view.data(); }

    // --- the views ---
    QFrame* contendBox = nullptr;
    QWidget* mainToolbarContendView = nullptr;
    QWidget* leftToolsView = nullptr;
    ComponentButton* leftViewButton = nullptr;
    ComponentButton* pageButton = nullptr;
    ComponentDropdownTool* toolsView = nullptr;
    ComponentDivider* dividerView = nullptr;
    ComponentSelectZoom* selectZoom = nullptr;
    QWidget* tabsContendView = nullptr;
    QScrollArea* tabsScrollView = nullptr;
    QWidget* tabsMoreContainer = nullptr;
    ComponentButton* tabsMoreButton = nullptr;
    QWidget* rightToolsView = nullptr;
    QWidget* secondContendView = nullptr;
    qreal tabsLeftConst = 10;
    qreal tabsRightConst = 10;
    qreal rightViewWidthConst = 0;
    QWidget* scrollDocumentView = nullptr;
    ComponentTabs* tabsView = nullptr;
    // Shared by the more menu and the customise menu. It is created when a menu is first shown and
    // then reused; if the widget is destroyed the pointer empties itself and the next menu creates
    // a new one.
    QPointer<ComponentGroup> customRightGroupView;

    // --- the menu entries ---
    MenuItems customRightItems;
    // This one entry stands for two toolbar buttons, undo and redo. Like the entries below, its
    // pointer is fixed for the life of the controller, so handlers can recognise an entry by
    // identity while its tick and state still change.
    const std::shared_ptr<ComponentMenuitemProperty> undoRedo_Menuitem_Property;
    const std::shared_ptr<ComponentMenuitemProperty> save_Menuitem_Property;
    const std::shared_ptr<ComponentMenuitemProperty> fileInfo_Menuitem_Property;
    const std::shared_ptr<ComponentMenuitemProperty> batch_Menuitem_Property;
    const std::shared_ptr<ComponentMenuitemProperty> tts_Menuitem_Property;
    const std::shared_ptr<ComponentMenuitemProperty> ppt_Menuitem_Property;
    const std::shared_ptr<ComponentMenuitemProperty> print_Menuitem_Property;
    const std::shared_ptr<ComponentMenuitemProperty> share_Menuitem_Property;
    // Entries of the menu behind the more button. Their ticks are cleared each time it opens, so
    // they carry no memory of the last choice.
    MenuItems moreTabsItems;
    const std::shared_ptr<ComponentMenuitemProperty> markup_Menuitem_Property;
    const std::shared_ptr<ComponentMenuitemProperty> edit_Menuitem_Property;
    const std::shared_ptr<ComponentMenuitemProperty> page_Menuitem_Property;
    const std::shared_ptr<ComponentMenuitemProperty> form_Menuitem_Property;
    const std::shared_ptr<ComponentMenuitemProperty> fill_Menuitem_Property;
    const std::shared_ptr<ComponentMenuitemProperty> convert_Menuitem_Property;
    const std::shared_ptr<ComponentMenuitemProperty> protect_Menuitem_Property;
    const std::shared_ptr<ComponentMenuitemProperty> tools_Menuitem_Property;
    const std::shared_ptr<ComponentMenuitemProperty> scan_Menuitem_Property;

    // --- what the tab hands over before set-up ---
    QPointer<TPDFListView> pdfView;
    std::shared_ptr<ZQPDFViewManager> viewManager;
    std::shared_ptr<ZQPDFToolbarManager> toolbarManager;
    // Held by value, so this bar and the redaction bar are destroyed together with the controller.
    ZQPDFSecToolbarController secondToolBar;
    ZQRedactToolbarController redactToolbar;
    // Held weakly; an object that is also a ZQPDFToolbarControllerDelegate.
    QPointer<QObject> delegate;

    // --- set-up and structure ---
    void setUpToolbar();
    void setUpToolbarItems();
    void setUpSecondToolbar();
    void rebuildRightToolsView();
    void showScanTab(bool show);
    QWidget* itemView(const QString& identifier) const;

    // --- layout ---
    void layoutTabsView();
    void reloadTabsLayout();
    void scrollSelectedTabToVisible();
    // Applies the offsets to the views; runs after every layout and resize.
    void applyGeometry();
    void keepKeysOnThePage();

    // --- appearance and language ---
    void updateUIThemeColor();
    void updateUILanguage();
    void reloadRightToolsView();

    // --- state refresh ---
    void reloadToolbarStates();
    void reloadViewItemState();
    void reloadPageItemState();
    void reloadToolsItemState();
    void reloadZoomSelect();
    void reloadModeTabsState();
    void reloadSecondToolbar();
    void reloadHideNotesItemState();
    // Where the tool mode is about to change, call this first with the mode being left.
    void resetSecondToolbarItems(ZQPDFToolsMode mode);
    void reloadUndoRedoItems();
    void reloadFormAlignmentItemsState();
    void reloadCustomizeMenuStates();
    void reloadSecondToolbarView();

    // --- commands ---
    void selectItem(const QString& identifier);
    void buttonClicked(ComponentButton* sender);
    void tabsMoreButtonClicked(ComponentButton* sender);
    // A right-click on the toolbar at a point of the window.
    void rightMouseUp(QPointF windowPoint);
    void showCustomizeMenu(QPointF windowPoint);
    void showMenuGroup(const MenuItems& items, QPointF windowPoint);
    void updateCustomizeMenuLimits();
    // Works from the entry types alone, so a menu can be sized before any of its widgets is shown.
    static qreal menuHeight(const MenuItems& items);
    void exitRedaction();
    bool documentHasRedactions() const;
    void showApplyRedactionAlert();
    void showExitRedactionAlert();
    void imageColorChangedNoti();

    // --- callbacks ---
    void componentTabsDidSelected(ComponentTabs* tabs, std::shared_ptr<ComponentTabsProperty> tab) override;
    void componentDropdownToolDidClickedSelf(ComponentDropdownTool* tool) override;
    void componentDropdownToolDidClicked(ComponentDropdownTool* tool,
                                         std::shared_ptr<ComponentMenuitemProperty> entry) override;
    void componentSelectZoomDidReduceWithView(ComponentSelectZoom* view) override;
    void componentSelectZoomDidAddWithView(ComponentSelectZoom* view) override;
    void componentSelectZoomDidSelectWithView(ComponentSelectZoom* view,
                                              std::shared_ptr<ComponentMenuitemProperty> entry) override;
    void componentSelectZoomDidEndEditingWithView(ComponentSelectZoom* view) override;
    void componentGroupDidSelect(ComponentGroup* group, std::shared_ptr<ComponentMenuitemProperty> entry) override;
    void componentGroupDidDismiss(ComponentGroup* group) override;
    bool zqPDFSecToolbarControllerDidItemClickedEnable(ZQPDFSecToolbarController*, const ZQToolbarItem& item) override;
    void zqPDFSecToolbarControllerDidItemClicked(ZQPDFSecToolbarController*, const ZQToolbarItem& item) override;
    void zqPDFSecToolbarControllerDidSelectTextDidBeginEditing(ZQPDFSecToolbarController*, QObject* object) override;
    void zqPDFSecToolbarControllerDidSelectTextDidChange(ZQPDFSecToolbarController*, QObject* object) override;
    void zqPDFSecToolbarControllerDidSelectTextDidEndEditing(ZQPDFSecToolbarController*, QObject* object) override;
    // The index is one of the button constants of ZQRedactToolbarController; other values are
    // ignored.
    void redactToolbarControllerDidButtonClickWithController(ZQRedactToolbarController*, int buttonIndex) override;

private:
    // The weak delegate seen as its interface, or null. Callers fetch it anew for each
    // notification and test it, since the object may be gone by then.
    ZQPDFToolbarControllerDelegate* toolbarDelegate() const;
    // A false answer ends a mode tab click before any mode is touched; the secondary toolbar gets
    // the same answer for its own items.
    bool itemClickedEnable(const QString& identifier);
    // Callers that change a mode write it before this call, so whoever acts on the identifier
    // finds the new mode in place.
    void clicked(const QString& identifier);
    void record(const QString& value) const;
    void setScale(double scale);
    // Separate from setScale because a zoom preset sets the scale by another route and then needs
    // only the notification.
    void notifyScale();
    bool isLocked() const;
    // Handlers that depend on both managers return at once when either is missing.
    bool managers() const { return viewManager && toolbarManager; }
    void layoutRow();
    static void nameTab(ComponentTabsProperty& tab);
    // The language's texts of everything but the mode tabs.
    void nameItemsOutsideTheTabs();

    QPointer<QWidget> m_view;
    // The app's appearance and language notifications.
    ZQAppearanceHooks m_hooks;
};
