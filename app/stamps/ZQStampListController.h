#pragma once

#include "panels/ZQRightSidePanel.h"
#include "stamps/ZQStampListItem.h"
#include "annotations/stamps/ZQStampManager.h"

#include "controls/ComponentButton.h"
#include "menus/ComponentGroup.h"
#include "navigation/ComponentEmpty.h"
#include "navigation/ComponentTabs.h"

#include <QListView>
#include <QPointer>

#include <functional>
#include <memory>

class CustomStampWindowController;
class ZQCreateStampWindowController;
class ZQStampSettingWindowController;

// The grid of stamp and signature tiles, laid out in rows that wrap: a click on no tile keeps
// the chosen one.
class ZQStampCollectionView : public QListView {
    Q_OBJECT
public:
    explicit ZQStampCollectionView(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// The right-side panel of the stamp tool: Standard, Dynamic and Custom stamps of the store as
// tiles; choosing a tile arms the page view with that very object, so the next click on a page
// places it. The Custom tab offers the create menu and deletes a tile from the store.
class ZQStampListController : public ZQRightSidePanel,
                              public ComponentTabsDelegate,
                              public ComponentGroupDelegate {
    Q_OBJECT
public:
    static constexpr int kCreateStripHeight = 72;

    // The store defaults to the user's (ZQStampManager::defaultManager).
    explicit ZQStampListController(ZQStampManager* store = nullptr, QWidget* parent = nullptr);
    ~ZQStampListController() override;

    ComponentTabs* typeTabs = nullptr;
    ZQStampCollectionView* collectionView = nullptr;
    ZQStampListModel* model = nullptr;
    ZQStampListItem* itemDelegate = nullptr;
    ComponentEmpty* emptyView = nullptr;
    QWidget* createBGView = nullptr;
    ComponentButton* createButton = nullptr;
    std::shared_ptr<ComponentTabsProperty> standardTabProperty, dynamicTabProperty, customTabProperty;
    QPointer<ComponentGroup> moreGroupView;

    ZQStampManager& store() const { return *m_store; }
    ZQStampList_Type stampType() const { return m_stampType; }
    const ZQStampManager::StampList& stampObjects() const { return model->stamps(); }
    // The grid's bottom distance: room for the create strip on the Custom tab, else 0.
    int scrollViewBottomConst() const { return m_scrollViewBottomConst; }

    ZQStampSettingWindowController* stampSettingWC() const { return m_stampSettingWC; }
    ZQCreateStampWindowController* createStampWC() const { return m_createStampWC; }

    // Rebuilds the tiles of the current tab from the store.
    void reloadData() override;
    // The tab switch as a tab click makes it (reload, usage event, the host told).
    void chooseTab(ZQStampList_Type type);
    // Selects the tile and arms its stamp; out of range arms nothing.
    void selectStampAt(int row);
    // Arms the page view with the selected tile's stamp (none selected: nothing).
    void applySelection();
    // Removes the tile's stamp from the store and disarms the page view.
    void deleteStampAt(int row);
    // The create-stamp window's report: reloads, and on a stamp really added arms the first tile.
    void createStampDidReport(bool added);
    // The dynamic-stamp settings were stored: re-arm, then rebuild the previews.
    void stampSettingsDidUpdate();
    // Opens the create-stamp window for text or image stamps as a sheet over the panel's window.
    void openCreateStampWindow(ZQStamp_CreateType type);
    // Opens the custom stamp editor as a sheet; Add Stamp stores its picture as an image stamp.
    void openCustomStampWindow();
    CustomStampWindowController* customStampWC() const { return m_customStampWC; }
    // Opens the dynamic-stamp settings sheet (the host's header button on the Dynamic tab).
    void openStampSettingWindow();

    // The create menu under the create button; its three entries.
    void showCreateMenu();
    static QStringList createMenuTexts();

    // Sent after a tab switch, once the list is rebuilt.
    std::function<void(ZQStampListController*)> stampTypeUpdated;

    void componentTabsDidSelected(ComponentTabs* tabs, std::shared_ptr<ComponentTabsProperty> property) override;
    void componentGroupDidSelect(ComponentGroup* group, std::shared_ptr<ComponentMenuitemProperty> item) override;
    void componentGroupDidDismiss(ComponentGroup* group) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOutTabsLater();
    void updateUIThemeColor();
    void updateUILanguage();
    static bool listsCategory(ZQStampList_Type type, int64_t category);
    static void track(const char* action);

    ZQStampManager* m_store = nullptr;
    ZQStampList_Type m_stampType = ZQStampList_Type::standard;
    int m_scrollViewBottomConst = 0;
    ZQStampSettingWindowController* m_stampSettingWC = nullptr;
    ZQCreateStampWindowController* m_createStampWC = nullptr;
    CustomStampWindowController* m_customStampWC = nullptr;
};
