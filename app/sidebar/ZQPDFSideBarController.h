#pragma once

#include "menus/ComponentGroup.h"
#include "navigation/ComponentSideBarItem.h"
#include "navigation/ComponentSidebarPageTurner.h"
#include "preferences/ZQPDFViewManager.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>

class ComponentDivider;
class TPDFView;
class ZQPDFSideBarController;

// Both optional: a method that returns false has not handled the call.
class ZQPDFSideBarControllerDelegate {
public:
    virtual ~ZQPDFSideBarControllerDelegate() = default;
    virtual bool zqPDFSideBarControllerDidGotoPage(ZQPDFSideBarController*, int64_t pageIndex)
    {
        (void)pageIndex;
        return false;
    }
    virtual bool zqPDFSideBarControllerDidSidebarTypeUpdated(ZQPDFSideBarController*) { return false; }
};

// The icon strip at the left edge of a document tab: one icon per sidebar pane, the page turner
// under them and a divider on its right. A click chooses or closes a pane; the choice lives in
// the tab's view state and under "ZQPDFSidebarTypeKey". A right click offers the optional page
// turner buttons, remembered across launches.
class ZQPDFSideBarController : public QWidget, public ComponentSidebarDelegate, public ComponentGroupDelegate {
    Q_OBJECT
public:
    static inline const QString kFirstPageShowKey = QStringLiteral("sidebar_firstPage_show_key");
    static inline const QString kLastPageShowKey = QStringLiteral("sidebar_lastPage_show_key");
    static inline const QString kPreviousShowKey = QStringLiteral("sidebar_previous_show_key");
    static inline const QString kNextShowKey = QStringLiteral("sidebar_next_show_key");
    static constexpr int kStripWidth = 48;

    explicit ZQPDFSideBarController(QWidget* parent = nullptr);
    ~ZQPDFSideBarController() override;

    QWidget* contendBox = nullptr;
    ComponentDivider* rightDivider = nullptr;
    ComponentSideBarItem* searchItem = nullptr;
    ComponentSideBarItem* thumbnailItem = nullptr;
    ComponentSideBarItem* outlineItem = nullptr;
    ComponentSideBarItem* bookmarkItem = nullptr;
    ComponentSideBarItem* annotationItem = nullptr;
    ComponentSideBarItem* signatureItem = nullptr;
    ComponentSideBarItem* aiToolItem = nullptr;
    ComponentSidebarPageTurner* pageTurnerView = nullptr;

    // An object that is also a ZQPDFSideBarControllerDelegate; held weakly.
    QPointer<QObject> delegate;
    std::shared_ptr<ZQPDFViewManager> pdfViewManager;
    QPointer<TPDFView> pdfView;

    std::shared_ptr<ComponentSideBarItemProperty> searchProperty, thumbnailProperty, outlineProperty, bookmarkProperty,
        annotationProperty, signatureProperty, aiToolProperty;
    std::shared_ptr<ComponentMenuitemProperty> firstPageProperty, lastPageProperty, previouseProperty, nextProperty;
    ComponentGroup* groupView = nullptr;

    bool firstPage_show = false;
    bool lastPage_show = false;
    bool previous_show = false;
    bool next_show = false;

    void updateUIThemeColor();
    void updateUILanguage();
    void setupItems();
    void setupPageTurner();
    void reloadItemsState();
    void reloadPageTurner();
    void reloadData()
    {
        reloadItemsState();
        reloadPageTurner();
    }
    // Panes the current mode does not offer (content editing, crop, redaction, compare) keep
    // their icons hidden.
    void setPaneAvailable(ZQPDFSidebarType type, bool available);

    void sidebarItemClicked(ComponentSideBarItem* sender);
    // False when the view state's mode forbids the menu or it is showing already.
    bool showPageTurnerMenu(QPoint stripPoint);
    // The menu's height for its rows: 8, then 36 for each item and 8 for each divider.
    static qreal menuHeight(const MenuItems& rows);

    void componentSidebarPageTurnerDidValueChangedWithPageTurner(ComponentSidebarPageTurner*) override;
    void componentSidebarPageTurnerDidPageChangedWithButtonClickedWithPageTurner(ComponentSidebarPageTurner*,
                                                                                 ComponentButtonProperty*) override;
    void componentSidebarPageTurnerDidPreviousButtonClickedWithPageTurner(ComponentSidebarPageTurner*) override;
    void componentSidebarPageTurnerDidNextButtonClickedWithPageTurner(ComponentSidebarPageTurner*) override;
    void componentGroupDidSelect(ComponentGroup*, std::shared_ptr<ComponentMenuitemProperty> item) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Pane {
        ComponentSideBarItem* item;
        ZQPDFSidebarType type;
        const char* action;
    };
    std::array<Pane, 7> panes() const;
    ZQPDFSideBarControllerDelegate* stripDelegate() const;
    MenuItems menuRows() const;
    void trackEvent(const QString& action) const;
    void placeParts();
};
